/*
 * Works out an element's rectangle from its anchors, pivot, anchored position and size delta, and
 * keeps the transform in step with it. Both the layout and outside code may write the transform:
 * ApplyLayout remembers what it wrote, and AbsorbTransform takes any difference from that into the
 * anchored position. Setters therefore absorb first, then store the new value, then call Refresh,
 * which lays out the ancestors and this element. Sizes are not stored but computed up the parent
 * chain when asked for.
 */
#include "engine/ui/UiRect.h"

#include <vector>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"

namespace engine
{
namespace
{
// Where the pivot sits, in the parent's local coordinates, when the anchored position is zero.
glm::vec2 Reference(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& pivot,
                    const glm::vec2& parentSize, const glm::vec2& parentPivot)
{
    // For a 200 x 100 parent with a centred pivot, parentMin is (-100, -50). Both anchors at (1,
    // 1) then give (100, 50), the parent's top right corner; anchors from 0 to 1 with a centred
    // pivot give (0, 0).
    const glm::vec2 parentMin = -parentPivot * parentSize;
    return parentMin + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
}
} // namespace

void UiRect::SetAnchorMin(const glm::vec2& value)
{
    SetAnchors(value, anchorMax);
}
void UiRect::SetAnchorMax(const glm::vec2& value)
{
    SetAnchors(anchorMin, value);
}

void UiRect::SetAnchors(const glm::vec2& min, const glm::vec2& max)
{
    // After a change of parent this derives the anchored position from the current anchors, so it
    // must run before the new ones are stored.
    AbsorbTransform();
    anchorMin = min;
    anchorMax = max;
    Refresh();
}

void UiRect::SetPivot(const glm::vec2& value)
{
    // Runs before the pivot changes for the same reason as in SetAnchors.
    AbsorbTransform();
    pivot = value;
    Refresh();
}

glm::vec2 UiRect::GetAnchoredPosition() const
{
    // The transform may have been moved since the last layout, and the answer must include that
    // move.
    AbsorbTransform();
    return anchoredPosition;
}

void UiRect::SetAnchoredPosition(const glm::vec2& value)
{
    // A pending move of the transform must be taken in first; otherwise Refresh would find it
    // later and overwrite the new value.
    AbsorbTransform();
    anchoredPosition = value;
    Refresh();
}

void UiRect::SetSizeDelta(const glm::vec2& value)
{
    AbsorbTransform();
    sizeDelta = value;
    Refresh();
}

void UiRect::SetSize(const glm::vec2& size)
{
    // The reverse of GetSize: in a parent 400 wide, anchors 0.25 and 0.75 span 200, so a size of
    // 250 needs a delta of 50.
    SetSizeDelta(size - (anchorMax - anchorMin) * ParentSize());
}

void UiRect::Place(const glm::vec2& min, const glm::vec2& max, const glm::vec2& position,
                   const glm::vec2& delta)
{
    // Marks any direct move as taken, so that the next layout does not replace the position given
    // here. There is no Refresh: the transform stays as it is until a layout runs.
    AbsorbTransform();
    anchorMin = min;
    anchorMax = max;
    anchoredPosition = position;
    sizeDelta = delta;
}

glm::vec2 UiRect::GetSize() const
{
    // Recurses up to the topmost rectangle. Without a parent the span is zero and the size is just
    // sizeDelta.
    return (anchorMax - anchorMin) * ParentSize() + sizeDelta;
}

UiRect::Area UiRect::GetLocalArea() const
{
    const glm::vec2 size = GetSize();
    // A 100 x 40 element with pivot (0.5, 0) covers (-50, 0) to (50, 40).
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

std::array<glm::vec3, 4> UiRect::GetWorldCorners() const
{
    const_cast<UiRect*>(this)->Refresh();
    const Area area = GetLocalArea();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint({area.min.x, area.min.y, 0.0f}),
            transform.TransformPoint({area.min.x, area.max.y, 0.0f}),
            transform.TransformPoint({area.max.x, area.max.y, 0.0f}),
            transform.TransformPoint({area.max.x, area.min.y, 0.0f})};
}

glm::vec3 UiRect::GetWorldPosition() const
{
    const_cast<UiRect*>(this)->Refresh();
    return GetTransform().GetPosition();
}

void UiRect::SetWorldPosition(const glm::vec3& position)
{
    // Brings the ancestors up to date and records a layout for this element; without that record
    // AbsorbTransform would ignore the move made below.
    Refresh();
    GetTransform().SetPosition(position);
    AbsorbTransform();
}

UiRect* UiRect::GetParentRect() const
{
    const Transform* parent = GetTransform().GetParent();
    UiRect* cached = parentRect.Get();
    // A null result is not trusted as cached, so a rectangle added to the same parent later is
    // still found.
    if (parent == parentRectOf && parent && cached && !cached->IsDestroyRequested())
        return cached;
    cached = parent ? parent->GetSceneObject().GetComponent<UiRect>() : nullptr;
    parentRect = cached;
    parentRectOf = parent;
    return cached;
}

glm::vec2 UiRect::ParentSize() const
{
    const UiRect* parent = GetParentRect();
    return parent ? parent->GetSize() : glm::vec2(0.0f);
}

glm::vec2 UiRect::ParentPivot() const
{
    const UiRect* parent = GetParentRect();
    return parent ? parent->pivot : glm::vec2(0.5f);
}

void UiRect::AbsorbTransform() const
{
    // Before the first layout the transform holds nothing derived from the anchored position, and
    // a root canvas places its own transform; neither may feed back.
    if (!applied || drivenByCanvas)
        return;
    const Transform& transform = GetTransform();
    const glm::vec2 local(transform.GetLocalPosition());
    if (transform.GetParent() != appliedParent)
    {
        // Moved to another parent: the anchored position is measured from the new parent's anchor.
        anchoredPosition = local - Reference(anchorMin, anchorMax, pivot, ParentSize(), ParentPivot());
        appliedParent = transform.GetParent();
        appliedLocal = local;
        applied = false; // the next layout writes from the anchored position again
        return;
    }
    // If the reference was 100 and the layout wrote 110, a tween that sets 130 makes the anchored
    // position 30.
    if (local != appliedLocal)
    {
        anchoredPosition = local - appliedReference;
        appliedLocal = local;
    }
}

glm::vec2 UiRect::ApplyLayout(const glm::vec2& parentSize, const glm::vec2& parentPivot)
{
    const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    // The stored size starts at -1, so a first layout with an ordinary size also counts as a
    // change.
    if (size != appliedSize)
    {
        appliedSize = size;
        ++layoutVersion;
    }
    // The size is still reported to the children, but the position of a root canvas is left alone.
    if (drivenByCanvas && !GetParentRect())
        return size;
    drivenByCanvas = false; // a canvas that was a root once now lies inside another element
    // Must come before the position is computed, or the write below would undo a direct move.
    AbsorbTransform();
    const glm::vec2 reference = Reference(anchorMin, anchorMax, pivot, parentSize, parentPivot);
    const glm::vec2 local = reference + anchoredPosition;
    Transform& transform = GetTransform();
    const glm::vec3& current = transform.GetLocalPosition();
    // An unchanged position is not written again, and z is kept because the layout works in x and
    // y.
    if (current.x != local.x || current.y != local.y)
        transform.SetLocalPosition({local.x, local.y, current.z});
    // Recorded for the next AbsorbTransform, which measures direct moves against these values.
    appliedLocal = local;
    appliedReference = reference;
    appliedParent = transform.GetParent();
    applied = true;
    return size;
}

void UiRect::Refresh()
{
    // Ancestors first: each one's local position depends on its own parent's size only, but the
    // world matrix below depends on all of them. Up the chain by recursion, so that the mapping that
    // runs for every floating text and every frame allocates nothing.
    UiRect* parent = GetParentRect();
    if (parent)
        parent->Refresh();
    // Without a parent rectangle the element is laid out in a parent of no size with a centred
    // pivot, the same values UiSystem::Layout passes for root canvases.
    ApplyLayout(parent ? parent->GetSize() : glm::vec2(0.0f), parent ? parent->pivot : glm::vec2(0.5f));
}

// Stores the values without absorbing or laying out, so they show at the next layout. The field
// "size" goes to the size delta, which is the full size just when both anchors are equal.
void UiRect::ReadFields(UiRect& rect, base::FieldReader& fields)
{
    rect.anchorMin = fields.Vec2("anchorMin", rect.anchorMin);
    rect.anchorMax = fields.Vec2("anchorMax", rect.anchorMax);
    rect.pivot = fields.Vec2("pivot", rect.pivot);
    rect.anchoredPosition = fields.Vec2("anchoredPosition", rect.anchoredPosition);
    rect.sizeDelta = fields.Vec2("size", rect.sizeDelta);
}

} // namespace engine
