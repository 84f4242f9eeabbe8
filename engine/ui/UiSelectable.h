#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPointerHandler.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class UiGraphic;

/// Base of the controls a player presses (buttons, text fields, scrollbars): an interactable switch
/// that canvas groups above can override, a pressed state, and a colour tint of a target graphic
/// that shows both.
class UiSelectable : public Component, public UiPointerHandler
{
public:
    /// The control's own switch; see IsInteractable for the full answer.
    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// True when the control and every canvas group above it allow interaction.
    bool IsInteractable() const;
    /// True between a press on the control and its release.
    bool IsPressed() const { return pressed; }
    /// The graphic that shows the state (the object's own graphic unless set).
    void SetTargetGraphic(UiGraphic* graphic);
    UiGraphic* GetTargetGraphic() const;

    /// See UiPointerHandler.
    unsigned PointerKinds() const override { return DOWN | UP; }
    void OnPointerDown(const UiPointerEvent& event) override;
    void OnPointerUp(const UiPointerEvent& event) override;

    /// Reads "interactable", "target" (path of the tinted graphic below this object), "normalColor",
    /// "pressedColor", "disabledColor".
    static void ReadSelectableFields(UiSelectable& selectable, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    /// Applies the tint of the current state now.
    void ShowState();

private:
    Ref<Component> target; // a UiGraphic
    std::string targetPath;
    bool pressed = false;
};

} // namespace engine
