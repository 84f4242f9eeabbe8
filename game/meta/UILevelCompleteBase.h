#pragma once

#include "engine/core/Event.h"
#include "gamekit/ui/UIPage.h"
#include "game/meta/CurrencyType.h"

namespace base
{
class FieldReader;
} // namespace base

namespace game
{

/// The base of the level-complete page (LevelCompletePage adds its looks): the attempt's reward, a ×3
/// offer paid by a rewarded video, and two claim buttons ("claim" and "home") that both pay the reward
/// and lead on — gems to the next level, money to a replay of the same level.
///
/// A claim pays exactly what the page shows (×3 once the video was watched) and acts once per showing:
/// a second press, the other button, or a video answering after the claim change nothing.
///
/// Parts found below it: "Title", "Reward/Amount", "Reward/Currency" (labels), "MultiplyButton",
/// "ClaimButton", "HomeButton".
class UILevelCompleteBase : public gamekit::UIPage
{
public:
    /// Path of the page below the canvas, for scripted input.
    static constexpr const char* PATH = "Canvas/LevelComplete";
    /// How much the video multiplies the reward.
    static constexpr int MULTIPLIER = 3;

    /// Sets the reward the page shows and pays (before showing it).
    void SetReward(CurrencyType currency, int amount);
    CurrencyType GetRewardCurrency() const { return currency; }
    int GetRewardAmount() const { return amount; }
    /// The amount the claim pays now: the reward, tripled once the video was watched.
    int GetPaidAmount() const { return multiplied ? amount * MULTIPLIER : amount; }
    bool IsMultiplied() const { return multiplied; }
    bool IsClaimed() const { return claimed; }
    /// True when the page closes a won level (everything swallowed: the reward is gems); false when
    /// time ran out. Title, picture and the claim button's caption follow it.
    bool IsWon() const { return currency == CurrencyType::Gems; }

    /// The ×3 button: asks for a rewarded video; on success the reward shows tripled.
    void OnMultiplyClicked();
    /// Either claim button: pays and leads on, once.
    void Claim();

    /// See gamekit::UIPage.
    void PlayShowAnimation() override;

    /// Nothing is authored on the page itself.
    static void ReadFields(UILevelCompleteBase& page, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void Refresh();
    // Gives the caption at `path` the text `key`, through its LocalizedText when it has one.
    void SetCaption(const char* path, const char* key);

    CurrencyType currency = CurrencyType::Money;
    int amount = 0;
    bool multiplied = false;
    bool claimed = false;
    bool videoPending = false;
    // Grows with every showing, so a late video answer cannot reach a later showing.
    unsigned showing = 0;
    engine::Subscription multiplyClick;
    engine::Subscription claimClick;
    engine::Subscription homeClick;
};

} // namespace game
