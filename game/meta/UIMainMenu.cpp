/*
 * Prepares the main menu and plays its entrance on each show. Initialise gathers the upgrade
 * buttons, wires the store button and follows the language; PlayShowAnimation then slides in the
 * gathered buttons, so it has none to move until Initialise has run.
 */
#include "game/meta/UIMainMenu.h"

#include <string>

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/ui/UIController.h"
#include "game/records/LevelContext.h"
#include "game/records/GameTexts.h"
#include "game/meta/StoreController.h"
#include "game/meta/UpgradeButtonBehaviour.h"

namespace game
{

void UIMainMenu::ReadFields(UIMainMenu&, base::FieldReader&) {}

void UIMainMenu::Initialise()
{
    upgradeButtons = GetSceneObject().GetComponentsInChildren<UpgradeButtonBehaviour>(true);
    for (UpgradeButtonBehaviour* button : upgradeButtons)
    {
        button->Initialise(this);
    }
    if (auto* store = engine::SceneLookup::Component<engine::Button>(GetSceneObject(), "StoreButton"))
    {
        storeClick = engine::Subscription(store->onClick, [] {
            gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
            StoreController::OpenStore();
        });
    }
    RefreshLevelLabel();
    // The label holds finished text, so a change of language has to write it anew.
    languageChange = GameTexts::FollowLanguage([this] { RefreshLevelLabel(); });
}

void UIMainMenu::PlayShowAnimation()
{
    // The level may have changed since the menu was last shown.
    RefreshLevelLabel();
    float delay = 0.0f;
    for (UpgradeButtonBehaviour* button : upgradeButtons)
    {
        button->PlayAnimation(delay);
        // Three buttons start after 0, 0.08 and 0.16 s.
        delay += BUTTON_STAGGER;
    }
    gamekit::UIController::OnPageOpened(this);
}

void UIMainMenu::RefreshLevelLabel()
{
    if (auto* label = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "LevelLabel"))
    {
        // Level ids count from 0, the label from 1: id 2 reads as level 3.
        label->SetText(GameTexts::Format("level_label", {std::to_string(LevelContext::Get().LevelId() + 1)}));
    }
}

} // namespace game
