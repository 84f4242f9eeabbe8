/*
 * Gives graphics their shared basics: a rectangle found or added on demand, the default hit test
 * against it, and the common template fields.
 */
#include "engine/ui/UiGraphic.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"

namespace engine
{

bool UiGraphic::IsHit(const glm::vec2& local) const
{
    return GetRect().GetLocalArea().Contains(local);
}

UiRect& UiGraphic::GetRect() const
{
    // A rectangle awaiting destruction is not reused, so the object is searched again.
    if (UiRect* cached = rect.Get(); cached && !cached->IsDestroyRequested())
        return *cached;
    UiRect* found = GetSceneObject().GetComponent<UiRect>();
    if (!found)
        found = GetSceneObject().AddComponent<UiRect>();
    rect = found;
    return *found;
}

void UiGraphic::OnCreate()
{
    // Called for its side effect: the rectangle exists from creation on.
    GetRect();
}

void UiGraphic::ReadGraphicFields(UiGraphic& graphic, base::FieldReader& fields)
{
    graphic.color = fields.Color("color", graphic.color);
    graphic.raycastTarget = fields.Bool("raycastTarget", graphic.raycastTarget);
}

} // namespace engine
