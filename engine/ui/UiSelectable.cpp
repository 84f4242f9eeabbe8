/*
 * Keeps the pressed flag of a control and shows its state as a tint on a target graphic. Changes
 * to the flag or the target end in ShowState, and OnLateUpdate repeats it because the interactable
 * switches, here or in groups above, can change without a call to this class.
 */
#include "engine/ui/UiSelectable.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiGraphic.h"

namespace engine
{

bool UiSelectable::IsInteractable() const
{
    if (!interactable)
        return false;
    // The walk starts at the control's own object. Disabled groups are passed over, and a group
    // that ignores its parents still has its own say before it ends the walk.
    for (const SceneObject* object = &GetSceneObject(); object; object = object->GetParent())
    {
        const CanvasGroup* group = object->GetComponent<CanvasGroup>();
        if (!group || !group->IsEnabled())
            continue;
        if (!group->interactable)
            return false;
        if (group->ignoreParentGroups)
            break;
    }
    return true;
}

void UiSelectable::SetTargetGraphic(UiGraphic* graphic)
{
    // The old graphic goes back to white, or it would keep the tint of the last state shown.
    if (UiGraphic* old = GetTargetGraphic(); old && old != graphic)
        old->tint = glm::vec4(1.0f);
    target = graphic;
    ShowState();
}

UiGraphic* UiSelectable::GetTargetGraphic() const
{
    return dynamic_cast<UiGraphic*>(target.Get());
}

void UiSelectable::OnPointerDown(const UiPointerEvent& /*event*/)
{
    // A press on a control that is switched off is not recorded.
    pressed = IsInteractable();
    ShowState();
}

void UiSelectable::OnPointerUp(const UiPointerEvent& /*event*/)
{
    pressed = false;
    ShowState();
}

void UiSelectable::OnCreate()
{
    // A path from the fields wins over a target set in code; the object's own graphic is the last
    // resort.
    if (!targetPath.empty())
        target = UiFields::FindBelow<UiGraphic>(GetSceneObject(), targetPath, "target graphic");
    else if (!target)
    {
        target = GetSceneObject().GetComponent<UiGraphic>();
    }
    ShowState();
}

void UiSelectable::OnDisable()
{
    // UiSystem sends nothing to disabled components, so the release could be missed and the
    // control would stay pressed.
    pressed = false;
    ShowState();
}

void UiSelectable::OnLateUpdate()
{
    ShowState();
}

void UiSelectable::ShowState()
{
    UiGraphic* graphic = GetTargetGraphic();
    if (!graphic)
        return;
    // Disabled outranks pressed, so a control switched off during a press shows as disabled at
    // once.
    graphic->tint = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
}

void UiSelectable::ReadSelectableFields(UiSelectable& selectable, base::FieldReader& fields)
{
    selectable.interactable = fields.Bool("interactable", selectable.interactable);
    selectable.targetPath = fields.String("target", "");
    selectable.normalColor = fields.Color("normalColor", selectable.normalColor);
    selectable.pressedColor = fields.Color("pressedColor", selectable.pressedColor);
    selectable.disabledColor = fields.Color("disabledColor", selectable.disabledColor);
}

} // namespace engine
