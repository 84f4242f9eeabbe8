/*
 * Shows an attempt's reward, lets a rewarded video triple it once and pays it on the first claim.
 * SetReward begins a showing: it resets the flags and raises the showing number, which the video
 * callbacks compare with the one they remembered. Refresh and Claim both take their amount from
 * GetPaidAmount, so the label and the payment agree. The currency doubles as the outcome: gems
 * lead to the next level, money to a replay.
 */
#include "game/meta/UILevelCompleteBase.h"

#include <string>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "sdk/core/KVSDKManager.h"
#include "game/records/GameEvents.h"
#include "game/records/GameTexts.h"
#include "game/records/GameCommands.h"
#include "game/records/LocalizedText.h"

namespace game
{
namespace
{
const char* CurrencyName(CurrencyType currency)
{
    // The two currency enumerations are converted by number, so their values must stay in step.
    return gamekit::CurrencyName(static_cast<gamekit::CurrencyType>(static_cast<int>(currency)));
}
} // namespace

void UILevelCompleteBase::ReadFields(UILevelCompleteBase&, base::FieldReader&) {}

void UILevelCompleteBase::OnCreate()
{
    // A button that is not found leaves its subscription empty, and the page works without it.
    const auto bind = [this](const char* path, engine::Subscription& subscription, auto action) {
        if (auto* button = engine::SceneLookup::Component<engine::Button>(GetSceneObject(), path))
        {
            subscription = engine::Subscription(button->onClick, action);
        }
    };
    bind("MultiplyButton", multiplyClick, [this] { OnMultiplyClicked(); });
    bind("ClaimButton", claimClick, [this] { Claim(); });
    bind("HomeButton", homeClick, [this] { Claim(); });
}

void UILevelCompleteBase::SetReward(CurrencyType rewardCurrency, int rewardAmount)
{
    currency = rewardCurrency;
    amount = rewardAmount;
    multiplied = false;
    claimed = false;
    // A video asked for in an earlier showing can no longer clear this flag, because its callbacks
    // stop at the changed showing number; left set, it would block the new offer.
    videoPending = false;
    ++showing;
    Refresh();
    // This event carries the plain reward; the "claimed" event later carries the amount paid,
    // which may be three times as much.
    GameEvents::Raise("level_complete", {{"currency", CurrencyName(currency)}, {"amount", amount}});
}

void UILevelCompleteBase::PlayShowAnimation()
{
    Refresh();
    // A video watched in an earlier showing has switched the button off, so each showing switches
    // it on again.
    if (engine::SceneObject* multiply = engine::SceneLookup::Child(GetSceneObject(), "MultiplyButton"))
    {
        multiply->SetActive(true);
    }
    GetTransform().SetLocalScale(glm::vec3(0.8f));
    gamekit::Tween::DoScale(GetTransform(), 1.0f, 0.3f).SetEasing(gamekit::Ease::BackOut);
    gamekit::UIController::OnPageOpened(this);
    GameCommands::LevelCompleteShown();
}

void UILevelCompleteBase::Refresh()
{
    if (auto* label = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Reward/Amount"))
    {
        label->SetText(std::to_string(GetPaidAmount()));
    }
    // Captions follow the outcome through their text keys, so a change of language keeps them right.
    const bool won = IsWon();
    SetCaption("Title", won ? "complete_title" : "complete_lost_title");
    // "1 COIN", "2 COINS": the word follows the amount shown.
    SetCaption("Reward/Currency",
               GameTexts::CountedKey(currency == CurrencyType::Gems ? "currency_gems" : "currency_money", GetPaidAmount()).c_str());
    SetCaption("ClaimButton/Text", won ? "complete_next_level" : "complete_try_again");
}

void UILevelCompleteBase::SetCaption(const char* path, const char* key)
{
    engine::SceneObject* object = engine::SceneLookup::Child(GetSceneObject(), path);
    if (object == nullptr)
    {
        return;
    }
    // With a LocalizedText the key itself is stored, so the caption can be looked up again in
    // another language; a plain label gets only the text of the moment and keeps it until the next
    // Refresh.
    if (auto* text = object->GetComponent<LocalizedText>())
    {
        text->key = key;
        text->Refresh();
    }
    else if (auto* label = object->GetComponent<engine::Label>())
    {
        label->SetText(GameTexts::Get(key));
    }
}

void UILevelCompleteBase::OnMultiplyClicked()
{
    if (claimed || multiplied || videoPending || !IsPageDisplayed())
    {
        return;
    }
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    // Set before the request: if an answer came back at once, setting it afterwards would leave
    // the offer blocked.
    videoPending = true;
    const unsigned askedAt = showing;
    KorvelSDK::KVSDKManager::Instance().ShowReward(
        [this, askedAt] {
            if (askedAt != showing)
            {
                return;
            }
            videoPending = false;
            // The reward was claimed while the video ran and has been paid untripled, so the page
            // must not change to an amount nobody received.
            if (claimed)
            {
                return;
            }
            multiplied = true;
            Refresh();
            if (engine::SceneObject* multiply = engine::SceneLookup::Child(GetSceneObject(), "MultiplyButton"))
            {
                multiply->SetActive(false);
            }
        },
        [this, askedAt] {
            // A video that fails only lifts the block, so the player can press the button again.
            if (askedAt == showing)
            {
                videoPending = false;
            }
        });
}

void UILevelCompleteBase::Claim()
{
    if (claimed || !IsPageDisplayed())
    {
        return;
    }
    // Set before anything is paid or raised, so a call that leads back here cannot pay twice.
    claimed = true;
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    // Taken once, so the event and the wallet get the same number: a reward of 5 pays 5, or 15
    // after the video.
    const int paid = GetPaidAmount();
    GameEvents::Raise("claimed", {{"currency", CurrencyName(currency)}, {"amount", paid}});
    if (currency == CurrencyType::Gems)
    {
        gamekit::CurrenciesController::Add(gamekit::CurrencyType::Gems, paid);
        GameCommands::NextLevel();
    }
    else
    {
        gamekit::CurrenciesController::Add(gamekit::CurrencyType::Money, paid);
        GameCommands::ReplayLevel();
    }
    // Emptied whichever currency was paid, and ahead of the save below.
    gamekit::CurrenciesController::Set(gamekit::CurrencyType::TempMoney, 0);
    // The reward and the level number must not be lost to a crash before the next automatic save.
    gamekit::SaveController::Save();
}

} // namespace game
