#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "gamekit/ui/UIPage.h"

namespace base
{
class FieldReader;
} // namespace base

namespace game
{

class UpgradeButtonBehaviour;

/// The main menu, shown before every attempt: the level number, the three upgrade buttons and the
/// store button. The first touch of the joystick (anywhere off the buttons) starts play.
///
/// Parts found below it: "LevelLabel", "StoreButton", and the UpgradeButtonBehaviours under "Upgrades"
/// ("Upgrades/HoleSize", "Upgrades/Timer", "Upgrades/Income").
class UIMainMenu : public gamekit::UIPage
{
public:
    /// Path of the page below the canvas, for scripted input.
    static constexpr const char* PATH = "Canvas/MainMenu";
    /// Seconds between the slide-ins of two upgrade buttons.
    static constexpr float BUTTON_STAGGER = 0.08f;

    /// Writes the level number ("LEVEL 3") from the saved level.
    void RefreshLevelLabel();
    /// The upgrade buttons, in hierarchy order.
    const std::vector<UpgradeButtonBehaviour*>& GetUpgradeButtons() const { return upgradeButtons; }

    /// See gamekit::UIPage.
    void Initialise() override;
    void PlayShowAnimation() override;

    /// Nothing is authored on the page itself.
    static void ReadFields(UIMainMenu& page, base::FieldReader& fields);

private:
    std::vector<UpgradeButtonBehaviour*> upgradeButtons;
    engine::Subscription storeClick;
    engine::Subscription languageChange;
};

} // namespace game
