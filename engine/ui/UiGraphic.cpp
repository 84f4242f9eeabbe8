#include "engine/ui/UiGraphic.h"

#include "engine/core/FieldReader.h"
#include "engine/core/SceneObject.h"

namespace engine
{

bool UiGraphic::IsHit(const glm::vec2& local) const
{
    return GetRect().GetLocalArea().Contains(local);
}

UiRect& UiGraphic::GetRect() const
{
    if (UiRect* rect = GetSceneObject().GetComponent<UiRect>())
        return *rect;
    return *GetSceneObject().AddComponent<UiRect>();
}

void UiGraphic::OnCreate()
{
    GetRect();
}

void UiGraphic::ReadGraphicFields(UiGraphic& graphic, FieldReader& fields)
{
    graphic.color = fields.Color("color", graphic.color);
    graphic.raycastTarget = fields.Bool("raycastTarget", graphic.raycastTarget);
}

} // namespace engine
