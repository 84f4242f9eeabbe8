/*
 * Keeps a menu button in step with one upgrade and the wallet, and turns a click into a purchase
 * or a rewarded video. Initialise binds the parts, the upgrade and the subscriptions, and must run
 * before the button can show or sell anything. UpgradeUI then computes the price and whether it is
 * affordable, and stores both in multipliedPrice and isAdVideo. Wallet changes update only the
 * affordable state against that stored price, and a click acts on the stored pair. After a
 * purchase the game is saved and the button refreshed.
 */
#include "game/meta/UpgradeButtonBehaviour.h"

#include <cmath>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "sdk/core/KVSDKManager.h"
#include "game/records/GameTexts.h"
#include "game/records/TextFormat.h"
#include "game/meta/GameUpgrade.h"

namespace game
{
namespace
{
// Converts by number alone, so both enums must give a currency the same value.
gamekit::CurrencyType WalletCurrency(CurrencyType currency)
{
    return static_cast<gamekit::CurrencyType>(static_cast<int>(currency));
}
} // namespace

void UpgradeButtonBehaviour::ReadFields(UpgradeButtonBehaviour& button, base::FieldReader& fields)
{
    const std::string type = fields.RequiredString("upgradeType");
    for (UpgradeType candidate : {UpgradeType::HoleSize, UpgradeType::Timer, UpgradeType::Income})
    {
        if (type == UpgradeTypeName(candidate))
        {
            button.upgradeType = candidate;
        }
    }
    // An unknown name leaves the type at None and is reported here. The Ok() test keeps this
    // message from following an error already recorded.
    if (button.upgradeType == UpgradeType::None && fields.Ok())
    {
        fields.Fail("upgradeType", "\"" + type + "\" is not HoleSize, Timer or Income");
    }
    button.backgroundDefaultColor = fields.Color("backgroundDefaultColor", button.backgroundDefaultColor);
    button.backgroundMaxColor = fields.Color("backgroundMaxColor", button.backgroundMaxColor);
}

// A float holds whole numbers exactly up to 16777216, so smaller prices come back unchanged.
// 16777217 lies halfway between two floats and becomes 16777216. Display, affordability test and
// charge all use this result, so they can't disagree.
int UpgradeButtonBehaviour::MultipliedPriceOf(int price)
{
    // The price goes through a float, as the shown price always has; lrint rounds ties to even.
    return static_cast<int>(std::lrint(static_cast<float>(price)));
}

void UpgradeButtonBehaviour::Initialise(gamekit::UIPage* page)
{
    mainMenu = page;
    engine::SceneObject& self = GetSceneObject();
    rectTransform = self.GetComponent<engine::UiRect>();
    button = self.GetComponent<engine::Button>();
    backgroundImage = self.GetComponent<engine::UiImage>();
    titleText = engine::SceneLookup::Component<engine::Label>(self, "Title");
    priceObject = engine::SceneLookup::Child(self, "Price");
    priceText = engine::SceneLookup::Component<engine::Label>(self, "Price/Text");
    iconImage = engine::SceneLookup::Component<engine::UiImage>(self, "Icon");
    maxObject = engine::SceneLookup::Child(self, "Max");
    activationStateObject = engine::SceneLookup::Child(self, "Activation");
    videoObject = engine::SceneLookup::Child(self, "Video");
    tutorialObject = engine::SceneLookup::Child(self, "Tutorial");
    // The registry is asked by the enum's number, the same number the Upgrade constructor stores
    // in upgradeType.
    baseUpgrade = gamekit::UpgradesController::GetUpgrade(static_cast<int>(upgradeType));
    iconsLookedUp = false;
    if (rectTransform)
    {
        // PlayAnimation slides back to this point, so it has to be read before a slide moves the
        // button.
        defaultAnchoredPosition = rectTransform->GetAnchoredPosition();
    }
    // UpgradeUI overwrites the label with a finished title, so the authored format can be read
    // only on the first run. A later read would return text without placeholders.
    if (!initialised)
    {
        authoredTitleFormat = titleText ? titleText->GetText() : std::string();
        if (authoredTitleFormat.empty())
        {
            authoredTitleFormat = "{0} LVL. {1}";
        }
    }
    titleFormatText = gamekit::Settings::IsChinese() ? CHINESE_TITLE_FORMAT : authoredTitleFormat;
    // A change of language gives the title its other format and name at once.
    languageChange = GameTexts::FollowLanguage([this] {
        titleFormatText = gamekit::Settings::IsChinese() ? CHINESE_TITLE_FORMAT : authoredTitleFormat;
        UpgradeUI();
    });
    if (button)
    {
        clickSubscription = engine::Subscription(button->onClick, [this] { OnButtonClicked(); });
    }
    initialised = true;
    // The click and language subscriptions stay active without an upgrade, but their handlers
    // return at once when baseUpgrade is null.
    if (baseUpgrade == nullptr)
    {
        base::Log::Error(std::string("UpgradeButtonBehaviour.Initialise: no upgrade of type ") +
                           std::string(UpgradeTypeName(upgradeType)));
        return;
    }
    upgradeSubscription = engine::Subscription(baseUpgrade->OnUpgraded, [this] { UpgradeUI(); });
    UpgradeUI();
    // A maxed-out upgrade has no price to compare, so it doesn't follow the wallet. UpgradeUI has
    // already run here, so multipliedPrice is set before the first wallet event.
    if (!baseUpgrade->IsMaxedOut())
    {
        if (const BaseUpgradeStage* next = NextStage())
        {
            currencySubscription = engine::Subscription(
                gamekit::CurrenciesController::GetCurrency(WalletCurrency(next->currencyType)).OnCurrencyChanged,
                [this](gamekit::CurrencyType currency, int difference) { OnCurrencyAmountChanged(currency, difference); });
        }
    }
}

// The handlers capture a bare this, so the subscriptions are dropped before the object goes away.
void UpgradeButtonBehaviour::OnDestroy()
{
    clickSubscription.Reset();
    currencySubscription.Reset();
    upgradeSubscription.Reset();
    languageChange.Reset();
}

// Casting a null pointer gives null, so this may be called before an upgrade is bound. Callers
// must handle a null result.
const BaseUpgradeStage* UpgradeButtonBehaviour::NextStage() const
{
    const auto* upgrade = dynamic_cast<const GameUpgrade*>(baseUpgrade);
    return upgrade != nullptr ? upgrade->GetNextBaseStage() : nullptr;
}

std::string UpgradeButtonBehaviour::TitleText() const
{
    return titleText ? titleText->GetText() : std::string();
}

void UpgradeButtonBehaviour::SetIcon(bool enabled)
{
    if (!iconImage || baseUpgrade == nullptr)
    {
        return;
    }
    // Misses are remembered too, so an absent picture doesn't cost a file search on every wallet
    // change.
    if (!iconsLookedUp)
    {
        // Icons are optional pictures: a missing one is no error.
        auto find = [](const std::string& path) -> std::shared_ptr<engine::Sprite> {
            if (path.empty() || !engine::Resources::FindFile(path, {".png", ".jpg"}))
                return nullptr;
            return engine::Sprite::Load(path);
        };
        enabledIcon = find(baseUpgrade->icon);
        disabledIcon = find(baseUpgrade->disabledIcon);
        iconsLookedUp = true;
    }
    if (const std::shared_ptr<engine::Sprite>& sprite = enabled ? enabledIcon : disabledIcon)
    {
        iconImage->SetSprite(sprite);
        // The picture carries its own colours, the disabled one its own greys.
        iconImage->color = glm::vec4(1.0f);
        // Clears the grey that the fallback below may have left from an earlier call.
        iconImage->tint = glm::vec4(1.0f);
        return;
    }
    // Without pictures the button keeps its authored colour and still tells the two states apart.
    iconImage->tint = enabled ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.55f, 1.0f);
}

// The level is a zero-based index and the title counts from one: level 2 of an upgrade titled
// "Income" fills "{0} LVL. {1}" as "INCOME LVL. 3".
void UpgradeButtonBehaviour::UpgradeUI()
{
    if (baseUpgrade == nullptr)
    {
        return;
    }
    const bool chinese = gamekit::Settings::IsChinese();
    const std::string name = TextFormat::UpperCase(chinese ? baseUpgrade->titleCn : baseUpgrade->title);
    const std::string title =
        TextFormat::Format(titleFormatText, {name, std::to_string(baseUpgrade->GetUpgradeLevel() + 1)});
    if (titleText)
    {
        titleText->SetText(title);
    }
    const BaseUpgradeStage* next = NextStage();
    if (!baseUpgrade->IsMaxedOut() && next != nullptr)
    {
        multipliedPrice = MultipliedPriceOf(next->price);
        if (priceObject)
        {
            priceObject->SetActive(true);
        }
        if (priceText)
        {
            priceText->SetText(std::to_string(multipliedPrice));
        }
        if (backgroundImage)
        {
            backgroundImage->color = backgroundDefaultColor;
        }
        if (maxObject)
        {
            maxObject->SetActive(false);
        }
        // True means the wallet covers the price and a click pays. With a price of 100, a wallet
        // of 100 pays and one of 99 offers the video.
        isAdVideo = gamekit::CurrenciesController::Get(WalletCurrency(next->currencyType)) >= multipliedPrice;
        if (activationStateObject)
        {
            activationStateObject->SetActive(isAdVideo);
        }
        if (videoObject)
        {
            videoObject->SetActive(!isAdVideo);
        }
        SetIcon(isAdVideo);
        return;
    }
    // Reached at the last stage, or when no next stage can be read. Price, activation and video
    // parts are all hidden, and the icon takes its enabled look.
    if (priceObject)
    {
        priceObject->SetActive(false);
    }
    isAdVideo = true;
    if (activationStateObject)
    {
        activationStateObject->SetActive(false);
    }
    if (videoObject)
    {
        videoObject->SetActive(false);
    }
    SetIcon(true);
    if (backgroundImage)
    {
        backgroundImage->color = backgroundMaxColor;
    }
    if (maxObject)
    {
        maxObject->SetActive(true);
    }
}

// Lighter than UpgradeUI: title, price and background don't depend on the wallet, so only the
// affordable state changes. It compares against the price stored by the last refresh.
void UpgradeButtonBehaviour::OnCurrencyAmountChanged(gamekit::CurrencyType currency, int)
{
    if (baseUpgrade == nullptr || baseUpgrade->IsMaxedOut())
    {
        return;
    }
    const BaseUpgradeStage* next = NextStage();
    const bool affordable = next != nullptr && gamekit::CurrenciesController::Get(currency) >= multipliedPrice;
    isAdVideo = affordable;
    if (activationStateObject)
    {
        activationStateObject->SetActive(affordable);
    }
    if (videoObject)
    {
        videoObject->SetActive(!affordable);
    }
    SetIcon(affordable);
}

// Works the price out from the stage instead of reading multipliedPrice, so the answer doesn't
// depend on a refresh having run.
bool UpgradeButtonBehaviour::CanBeUpgraded() const
{
    const BaseUpgradeStage* next = NextStage();
    return baseUpgrade != nullptr && !baseUpgrade->IsMaxedOut() && next != nullptr &&
           gamekit::CurrenciesController::Get(WalletCurrency(next->currencyType)) >= MultipliedPriceOf(next->price);
}

void UpgradeButtonBehaviour::SetTutorialState(bool state)
{
    if (tutorialObject)
    {
        tutorialObject->SetActive(state);
    }
}

// Drops to 0.8 of full size at once, then grows back in 0.3 seconds, with BackOut passing slightly
// beyond 1.0 before settling.
void UpgradeButtonBehaviour::Bounce()
{
    GetTransform().SetLocalScale(glm::vec3(0.8f));
    gamekit::Tween::DoScale(GetTransform(), 1.0f, 0.3f).SetEasing(gamekit::Ease::BackOut);
}

void UpgradeButtonBehaviour::OnButtonClicked()
{
    if (baseUpgrade == nullptr || baseUpgrade->IsMaxedOut())
    {
        return;
    }
    if (const BaseUpgradeStage* next = NextStage())
    {
        const gamekit::CurrencyType currency = WalletCurrency(next->currencyType);
        // Both ways of buying call this after UpgradeStage, so the save already holds the new
        // level.
        const auto bought = [this] {
            // A purchase must survive a crash before the next automatic save.
            gamekit::SaveController::Save();
            Bounce();
            UpgradeUI();
        };
        if (isAdVideo)
        {
            // isAdVideo dates from the last refresh, so the wallet is asked again before charging.
            // If it no longer covers the price, nothing is bought and only the click sound plays.
            if (gamekit::CurrenciesController::HasAmount(currency, multipliedPrice))
            {
                // The charge comes before the stage moves, because a refresh after the move
                // replaces multipliedPrice with the following stage's price.
                gamekit::CurrenciesController::Subtract(currency, multipliedPrice);
                baseUpgrade->UpgradeStage();
                bought();
            }
        }
        else
        {
            // The reward arrives later, when the level may have changed. If the video was started
            // at level 2 and the upgrade has since reached 3, the reward is dropped instead of
            // granting a further stage.
            const int levelAsked = baseUpgrade->GetUpgradeLevel();
            engine::Ref<engine::Component> self(this);
            KorvelSDK::KVSDKManager::Instance().ShowReward(
                [this, self, levelAsked, bought] {
                    // The stage the video was for, and only while the button still exists.
                    if (!self || baseUpgrade == nullptr || baseUpgrade->GetUpgradeLevel() != levelAsked)
                    {
                        return;
                    }
                    baseUpgrade->UpgradeStage();
                    bought();
                },
                nullptr);
        }
    }
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
}

void UpgradeButtonBehaviour::PlayAnimation(float delay)
{
    UpgradeUI();
    if (!rectTransform)
    {
        return;
    }
    engine::UiRect* rect = rectTransform.Get();
    const glm::vec2 target = defaultAnchoredPosition;
    const glm::vec2 from = target - glm::vec2(0.0f, 1200.0f);
    // Moved down straight away, so the button doesn't sit in its resting place while the delay
    // runs.
    rect->SetAnchoredPosition(from);
    // With a resting y of -300 the slide starts at -1500, and t = 0.5 puts the button at -900.
    gamekit::Tween::DoFloat(0.0f, 1.0f, 0.4f, [rect, from, target](float t) { rect->SetAnchoredPosition(from + (target - from) * t); })
        .SetDelay(delay)
        .SetEasing(gamekit::Ease::CubicOut)
        .SetTarget(this);
}

} // namespace game
