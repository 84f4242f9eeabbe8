/*
 * Runs one tab of a store page: shows its name and colour, and passes clicks on to a handler.
 * OnCreate finds the parts and hooks the button. Init then binds a TabData, which the label and
 * the click both read. A missing part is skipped, and a click before Init does nothing.
 */
#include "game/meta/UIStoreTab.h"

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "gamekit/settings/Settings.h"
#include "game/meta/TabData.h"

namespace game
{

void UIStoreTab::ReadFields(UIStoreTab& tab, base::FieldReader& fields)
{
    tab.BackgroundColor = fields.Color("backgroundColor", tab.BackgroundColor);
}

void UIStoreTab::OnCreate()
{
    button = GetSceneObject().GetComponent<engine::Button>();
    backImage = GetSceneObject().GetComponent<engine::UiImage>();
    text = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "Text");
    enabledMask = engine::SceneLookup::Child(GetSceneObject(), "EnabledMask");
    disabledMask = engine::SceneLookup::Child(GetSceneObject(), "DisabledMask");
    if (button != nullptr)
    {
        click = engine::Subscription(button->onClick, [this] { OnButtonClick(); });
    }
}

void UIStoreTab::Init(const TabData& tab, std::function<void(const TabData&)> handler)
{
    // Only the address is kept, so the TabData must outlive the tab or be replaced by another
    // Init.
    data = &tab;
    onTabSelected = std::move(handler);
    RefreshLabel();
    if (backImage != nullptr)
    {
        backImage->color = BackgroundColor;
    }
}

void UIStoreTab::RefreshLabel()
{
    if (text != nullptr && data != nullptr)
    {
        text->SetText(gamekit::Settings::IsChinese() ? data->nameCn : data->name);
    }
}

void UIStoreTab::SetSelectedStatus(bool isSelected)
{
    selected = isSelected;
    if (enabledMask != nullptr)
    {
        enabledMask->SetActive(isSelected);
    }
    if (disabledMask != nullptr)
    {
        disabledMask->SetActive(!isSelected);
    }
    if (button != nullptr)
    {
        // The selected tab's button stops responding, so a click can't choose the tab already on
        // view.
        button->interactable = !isSelected;
    }
}

void UIStoreTab::OnButtonClick()
{
    if (data != nullptr && onTabSelected)
    {
        onTabSelected(*data);
    }
}

} // namespace game
