/*
 * Adds motion and pictures to the level-complete page, while the reward and claim rules stay in
 * UILevelCompleteBase. Each PlayShowAnimation resets two flags, shownMultiplied and burstDone,
 * then pops the parts in and starts the offer's endless pulse. OnUpdate compares IsMultiplied with
 * the first flag to notice when the reward grows. Clicks on the claim and home buttons both end in
 * AfterClaimClick, which throws one burst of icons per showing. Child objects are looked up by
 * path, and a missing one just drops its own effect.
 */
#include "game/meta/LevelCompletePage.h"

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/currency/Currency.h"
#include "gamekit/tween/Tween.h"
#include "game/meta/CurrencyCloud.h"

namespace game
{
namespace
{
constexpr float POP_SECONDS = 0.35f;
// The ×3 offer breathes between its size and 8 % more, a second a breath.
constexpr float OFFER_SCALE = 1.08f;
constexpr float OFFER_LEG = 0.5f;

// Converts by number alone, so the two enums must give each currency the same value.
gamekit::CurrencyType WalletCurrency(CurrencyType currency)
{
    return static_cast<gamekit::CurrencyType>(static_cast<int>(currency));
}
} // namespace

void LevelCompletePage::ReadFields(LevelCompletePage&, base::FieldReader&) {}

void LevelCompletePage::OnCreate()
{
    UILevelCompleteBase::OnCreate();
    // Subscribed after the page's own claim handlers, so the burst follows a claim that has just paid.
    if (auto* button = engine::SceneLookup::Component<engine::Button>(GetSceneObject(), "ClaimButton"))
    {
        claimBurst = engine::Subscription(button->onClick, [this] { AfterClaimClick(); });
    }
    if (auto* button = engine::SceneLookup::Component<engine::Button>(GetSceneObject(), "HomeButton"))
    {
        // The home button shares the handler; a press that leaves the reward unclaimed throws no
        // burst, because AfterClaimClick tests IsClaimed.
        homeBurst = engine::Subscription(button->onClick, [this] { AfterClaimClick(); });
    }
}

void LevelCompletePage::Pop(engine::SceneObject* object, float from)
{
    if (object == nullptr)
    {
        return;
    }
    // Killed before the scale is reset, since a tween still running could overwrite the new
    // starting value.
    gamekit::Tween::KillTweensOf(object);
    object->GetTransform().SetLocalScale(glm::vec3(from));
    // BackOut runs a little past 1 before settling, so a start of 0.4 swells in and a start of 1.6
    // shrinks back.
    gamekit::Tween::DoScale(object->GetTransform(), 1.0f, POP_SECONDS).SetEasing(gamekit::Ease::BackOut);
}

void LevelCompletePage::PlayShowAnimation()
{
    UILevelCompleteBase::PlayShowAnimation();
    // Taken from the current state rather than set to false, so a reward already multiplied when
    // the page opens does not pop again in OnUpdate.
    shownMultiplied = IsMultiplied();
    burstDone = false;
    if (auto* picture = engine::SceneLookup::Component<engine::UiImage>(GetSceneObject(), "Picture"))
    {
        picture->SetSprite(engine::Sprite::Load(IsWon() ? WON_PICTURE : LOST_PICTURE));
        Pop(&picture->GetSceneObject(), 0.4f);
    }
    if (auto* icon = engine::SceneLookup::Component<engine::UiImage>(GetSceneObject(), "Reward/Icon"))
    {
        icon->SetSprite(gamekit::CurrenciesController::GetCurrency(WalletCurrency(GetRewardCurrency())).GetIcon());
    }
    Pop(engine::SceneLookup::Child(GetSceneObject(), "Reward"), 0.6f);
    offerPulse.Kill();
    if (engine::SceneObject* offer = engine::SceneLookup::Child(GetSceneObject(), "MultiplyButton"))
    {
        // A pulse killed in mid-breath can leave a scale between 1 and 1.08; each showing starts
        // again from 1.
        offer->GetTransform().SetLocalScale(glm::vec3(1.0f));
        offerPulse = gamekit::Tween::DoScale(offer->GetTransform(), OFFER_SCALE, OFFER_LEG)
                         .SetEasing(gamekit::Ease::SineInOut)
                         .SetPingPong(gamekit::Ease::SineInOut);
    }
}

void LevelCompletePage::PlayHideAnimation()
{
    offerPulse.Kill();
    UILevelCompleteBase::PlayHideAnimation();
}

void LevelCompletePage::OnUpdate()
{
    if (IsMultiplied() && !shownMultiplied)
    {
        // The video tripled the reward: the offer has gone, the new amount pops.
        shownMultiplied = true;
        offerPulse.Kill();
        Pop(engine::SceneLookup::Child(GetSceneObject(), "Reward/Amount"), 1.6f);
    }
}

void LevelCompletePage::AfterClaimClick()
{
    if (!IsClaimed() || burstDone)
    {
        return;
    }
    // Set before the lookups, so a second click cannot repeat the burst, even when the counter was
    // not found and nothing flew.
    burstDone = true;
    const bool gems = GetRewardCurrency() == CurrencyType::Gems;
    engine::SceneObject* counter = engine::SceneObject::Find(gems ? GEMS_COUNTER : MONEY_COUNTER);
    engine::UiRect* to = counter != nullptr ? counter->GetComponent<engine::UiRect>() : nullptr;
    engine::UiRect* from = engine::SceneLookup::Component<engine::UiRect>(GetSceneObject(), "Reward/Amount");
    if (to != nullptr && from != nullptr)
    {
        CurrencyCloud::SpawnCurrency(gems ? "Gems" : "Money", *from, *to, CLAIM_ICONS, "", nullptr);
    }
}

} // namespace game
