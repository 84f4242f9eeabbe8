#pragma once

#include "engine/core/Event.h"
#include "engine/ui/UiSelectable.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// A control that raises onClick when tapped while interactable.
class Button : public UiSelectable
{
public:
    /// Raised on every click while the button is interactable.
    Event<> onClick;

    /// Clicks the button from code (nothing happens while it is not interactable or not active).
    void Click();

    /// See UiPointerHandler.
    unsigned PointerKinds() const override { return DOWN | UP | CLICK; }
    void OnPointerClick(const UiPointerEvent& event) override;

    /// Reads the selectable's fields.
    static void ReadFields(Button& button, base::FieldReader& fields);
};

} // namespace engine
