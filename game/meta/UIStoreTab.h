#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class Label;
class SceneObject;
class UiImage;
} // namespace engine

namespace game
{

struct TabData;

/// One tab button of the store page: its label in the player's language, its colour, and a mask that
/// shows whether it is the tab on view. A click hands the tab to the store page's handler.
///
/// Parts found below it: "Text" (a label), "EnabledMask" and "DisabledMask"; the button and the back image
/// are on the tab's own object.
class UIStoreTab : public engine::Component
{
public:
    /// The colour of the tab's back image (authored).
    glm::vec4 BackgroundColor{1.0f};

    /// Shows `data` and calls `handler` with it on a click.
    void Init(const TabData& data, std::function<void(const TabData&)> handler);
    /// Marks the tab as the one on view (its button is then off).
    void SetSelectedStatus(bool selected);
    /// The button's click.
    void OnButtonClick();

    const TabData* Data() const { return data; }
    /// Writes the tab's name in the current language.
    void RefreshLabel();
    bool IsSelected() const { return selected; }

    /// Reads "backgroundColor".
    static void ReadFields(UIStoreTab& tab, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    const TabData* data = nullptr;
    bool selected = false;
    std::function<void(const TabData&)> onTabSelected;
    engine::Button* button = nullptr;
    engine::Label* text = nullptr;
    engine::UiImage* backImage = nullptr;
    engine::SceneObject* enabledMask = nullptr;
    engine::SceneObject* disabledMask = nullptr;
    engine::Subscription click;
};

} // namespace game
