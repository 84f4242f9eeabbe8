#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gamekit/tween/TweenCase.h"
#include "game/meta/UILevelCompleteBase.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class SceneObject;
} // namespace engine

namespace game
{

/// The level-complete page as the player sees it: on top of the reward and the claim rules of
/// UILevelCompleteBase it shows the reward's currency icon, pops the reward in, lets the ×3 offer breathe
/// until it is taken, pops the amount again when the video has tripled it, and on a claim sends a burst
/// of the currency's icons from the reward to the wallet counter. The burst is decoration: the claim pays
/// at once, whatever becomes of the icons.
///
/// Parts found below it besides UILevelCompleteBase's: "Picture" (a trophy for a won level, a stopped
/// stopwatch for one lost on time), "Reward/Icon" (an image), "MultiplyButton/Video".
class LevelCompletePage : public UILevelCompleteBase
{
public:
    /// Icons of the claim burst.
    static constexpr int CLAIM_ICONS = 12;
    /// Where the burst lands for each currency (the wallet counters of the persistent overlay).
    static constexpr const char* MONEY_COUNTER = "Canvas/Persistent/Money/Icon";
    static constexpr const char* GEMS_COUNTER = "Canvas/Persistent/Gems/Icon";
    /// The page's picture for each outcome.
    static constexpr const char* WON_PICTURE = "Textures/UI/Trophy";
    static constexpr const char* LOST_PICTURE = "Textures/UI/Stopwatch";

    /// See gamekit::UIPage.
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    /// True while the ×3 offer breathes.
    bool IsOfferPulsing() const { return offerPulse.IsActive(); }

    /// Nothing is authored on the page itself.
    static void ReadFields(LevelCompletePage& page, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void AfterClaimClick();
    void Pop(engine::SceneObject* object, float from);

    gamekit::TweenCase offerPulse;
    bool shownMultiplied = false;
    bool burstDone = false;
    engine::Subscription claimBurst;
    engine::Subscription homeBurst;
};

} // namespace game
