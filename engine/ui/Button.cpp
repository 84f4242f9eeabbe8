/*
 * Raises onClick for pointer clicks and calls from code alike, after one shared check that the
 * button can respond.
 */
#include "engine/ui/Button.h"

namespace engine
{

void Button::Click()
{
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerClick(const UiPointerEvent& /*event*/)
{
    Click();
}

void Button::ReadFields(Button& button, base::FieldReader& fields)
{
    ReadSelectableFields(button, fields);
}

} // namespace engine
