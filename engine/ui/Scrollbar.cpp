/*
 * Keeps a handle's anchors in step with a value and a size, and turns drags of the handle back
 * into a value. The setters store their input and end in UpdateHandle, which writes the anchors; a
 * drag records its grab point first, then each move computes a value and passes it to SetValue, so
 * listeners hear of drags and of code changes alike. Template fields are only stored at reading
 * time, and OnCreate resolves the handle and applies them.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine
{

void Scrollbar::SetValue(float newValue)
{
    newValue = std::clamp(newValue, 0.0f, 1.0f);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (newValue == value)
        return;
    SetValueWithoutNotify(newValue);
    onValueChanged.Invoke(value);
}

void Scrollbar::SetValueWithoutNotify(float newValue)
{
    value = std::clamp(newValue, 0.0f, 1.0f);
    UpdateHandle();
}

void Scrollbar::SetSize(float newSize)
{
    size = std::clamp(newSize, 0.0f, 1.0f);
    UpdateHandle();
}

void Scrollbar::SetHandle(UiRect* handleRect)
{
    handle = handleRect;
    UpdateHandle();
}

UiRect* Scrollbar::GetHandle() const
{
    return dynamic_cast<UiRect*>(handle.Get());
}

void Scrollbar::UpdateHandle()
{
    UiRect* rect = GetHandle();
    if (!rect)
        return;
    // Anchors grow upward and to the right, so the reversed directions mirror the value:
    // TopToBottom at value 0 gives along 1, the upper end.
    const float along = IsReversed() ? 1.0f - value : value;
    // The handle travels only over the part it does not cover. With size 0.2, along 0.5 spans 0.4
    // to 0.6 and along 1 spans 0.8 to 1, never past the area.
    const float start = along * (1.0f - size);
    const int axis = IsVertical() ? 1 : 0;
    glm::vec2 min(0.0f);
    glm::vec2 max(1.0f);
    min[axis] = start;
    max[axis] = start + size;
    rect->SetAnchors(min, max);
}

void Scrollbar::OnBeginDrag(const UiPointerEvent& event)
{
    UiRect* rect = GetHandle();
    UiSystem* system = &UiSystem::Of(GetSceneObject().GetWorld());
    if (!rect || !system || !IsInteractable())
        return;
    // Keep the point of the handle that was grabbed under the finger.
    const int axis = IsVertical() ? 1 : 0;
    // Measured from the handle's centre, because OnDrag solves for the centre; without it the
    // handle would jump to centre itself under the pointer.
    grabOffset = system->ScreenToLocal(*rect, event.position)[axis] - rect->GetLocalArea().Center()[axis];
}

void Scrollbar::OnDrag(const UiPointerEvent& event)
{
    UiRect* rect = GetHandle();
    UiRect* area = rect ? rect->GetParentRect() : nullptr;
    UiSystem* system = &UiSystem::Of(GetSceneObject().GetWorld());
    if (!area || !system || !IsInteractable())
        return;
    const int axis = IsVertical() ? 1 : 0;
    const UiRect::Area bounds = area->GetLocalArea();
    const float length = bounds.Size()[axis];
    const float free = length * (1.0f - size);
    // A handle of size 1 fills its area and has nowhere to go; leaving here also avoids dividing
    // by zero below.
    if (free <= 0.0f)
        return;
    const float cursor = system->ScreenToLocal(*area, event.position)[axis] - grabOffset;
    // Inverts UpdateHandle. In an area 200 long with size 0.2, free is 160 and half the handle 20,
    // so a centre 100 from the start gives (100 - 20) / 160 = 0.5. Results outside 0..1 are
    // clamped by SetValue.
    const float along = (cursor - bounds.min[axis] - length * size * 0.5f) / free;
    SetValue(IsReversed() ? 1.0f - along : along);
}

void Scrollbar::OnCreate()
{
    UiSelectable::OnCreate();
    // An empty path keeps a handle given earlier through SetHandle.
    if (!handlePath.empty())
        handle = UiFields::FindBelow<UiRect>(GetSceneObject(), handlePath, "scrollbar handle");
    UpdateHandle();
}

void Scrollbar::ReadFields(Scrollbar& bar, base::FieldReader& fields)
{
    ReadSelectableFields(bar, fields);
    bar.direction = UiFields::Choice(fields, "direction",
                                     {{"BottomToTop", Direction::BottomToTop},
                                      {"TopToBottom", Direction::TopToBottom},
                                      {"LeftToRight", Direction::LeftToRight},
                                      {"RightToLeft", Direction::RightToLeft}},
                                     bar.direction);
    // Written straight to the field: no event is raised and the handle does not move yet.
    bar.value = std::clamp(fields.Float("value", bar.value), 0.0f, 1.0f);
    bar.size = std::clamp(fields.Float("size", bar.size), 0.0f, 1.0f);
    bar.handlePath = fields.String("handle", "");
}

} // namespace engine
