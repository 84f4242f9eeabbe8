#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gamekit/currency/CurrencyType.h"
#include "game/meta/UpgradeType.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Sprite;
class Button;
class Label;
class SceneObject;
class UiImage;
class UiRect;
} // namespace engine

namespace gamekit
{
class BaseUpgrade;
class UIPage;
} // namespace gamekit

namespace game
{

struct BaseUpgradeStage;

/// One upgrade button of the main menu: the upgrade's title with its stage number, the next stage's
/// price, and a click that buys that stage — paid from the wallet when affordable, otherwise granted
/// by a rewarded video. A maxed-out upgrade shows its maximum colour and ignores clicks.
///
/// Parts found below it: "Title", "Price" (with "Price/Text"), "Icon", "Max", "Activation" (shown while
/// affordable) and "Video" (shown while a click plays a video); the button and the background image are
/// on the object itself.
class UpgradeButtonBehaviour : public engine::Component
{
public:
    /// Which upgrade the button shows.
    UpgradeType upgradeType = UpgradeType::None;
    glm::vec4 backgroundDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 backgroundMaxColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    /// The title format used in Chinese; English uses the title label's authored text.
    static constexpr const char* CHINESE_TITLE_FORMAT = "{0} 等级. {1}";

    /// Called once by the main menu: finds the upgrade and the parts, remembers the slide-in position,
    /// refreshes, and starts following the wallet.
    void Initialise(gamekit::UIPage* mainMenu);
    /// Refreshes the whole button from the upgrade and the wallet.
    void UpgradeUI();
    /// Refreshes and slides the button in from below after `delay` seconds.
    void PlayAnimation(float delay);
    /// The click: buy, or watch a video for, the next stage.
    void OnButtonClicked();
    /// Wallet change listener: switches between pay and video.
    void OnCurrencyAmountChanged(gamekit::CurrencyType currency, int amountDifference);
    /// True when a next stage exists and the wallet covers it.
    bool CanBeUpgraded() const;
    /// Shows or hides the tutorial hand.
    void SetTutorialState(bool state);

    /// The price shown and charged.
    int MultipliedPrice() const { return multipliedPrice; }
    /// True when a click pays with currency (false: a click plays a video).
    bool IsAdVideo() const { return isAdVideo; }
    /// The title now shown.
    std::string TitleText() const;
    gamekit::BaseUpgrade* GetUpgrade() const { return baseUpgrade; }

    /// The price a stage is shown and charged at: its price rounded as a float, ties to even.
    static int MultipliedPriceOf(int price);

    /// Reads "upgradeType" ("HoleSize", "Timer", "Income"), "backgroundDefaultColor", "backgroundMaxColor".
    static void ReadFields(UpgradeButtonBehaviour& button, base::FieldReader& fields);

protected:
    void OnDestroy() override;

private:
    const BaseUpgradeStage* NextStage() const;
    void Bounce();
    void SetIcon(bool enabled);

    gamekit::BaseUpgrade* baseUpgrade = nullptr;
    gamekit::UIPage* mainMenu = nullptr;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::UiRect> rectTransform;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> priceText;
    engine::Ref<engine::SceneObject> priceObject;
    engine::Ref<engine::UiImage> iconImage;
    // The two icon pictures, looked up once: the icon changes with every currency change.
    std::shared_ptr<engine::Sprite> enabledIcon;
    std::shared_ptr<engine::Sprite> disabledIcon;
    bool iconsLookedUp = false;
    engine::Ref<engine::UiImage> backgroundImage;
    engine::Ref<engine::SceneObject> maxObject;
    engine::Ref<engine::SceneObject> activationStateObject;
    engine::Ref<engine::SceneObject> videoObject;
    engine::Ref<engine::SceneObject> tutorialObject;
    std::string titleFormatText;
    /// The English format as authored on the title label, kept for a later change of language.
    std::string authoredTitleFormat;
    glm::vec2 defaultAnchoredPosition{0.0f};
    int multipliedPrice = 0;
    bool isAdVideo = false;
    bool initialised = false;
    engine::Subscription clickSubscription;
    engine::Subscription currencySubscription;
    engine::Subscription upgradeSubscription;
    engine::Subscription languageChange;
};

} // namespace game
