/*
 * Gives its object a UiRect on creation if it has none, and reads no fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine
{

void RectMask::ReadFields(RectMask& /*mask*/, base::FieldReader& /*fields*/) {}

void RectMask::OnCreate()
{
    if (!GetSceneObject().GetComponent<UiRect>())
        GetSceneObject().AddComponent<UiRect>();
}

} // namespace engine
