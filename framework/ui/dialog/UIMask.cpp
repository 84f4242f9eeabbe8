/*
 * Implements both fades as immediate steps that ignore the time: one zeroes the alpha, the other
 * adds a canvas group only where none exists yet.
 */
#include "framework/ui/dialog/UIMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/utility/UIUtil.h"

namespace KorvelFramework
{

void UIMask::FadeIn(float /*time*/) { Utility::UIUtil::SetAlpha(GetSceneObject(), 0.0f); }

void UIMask::FadeOut(float /*time*/)
{
    if (!GetSceneObject().GetComponent<engine::CanvasGroup>())
        GetSceneObject().AddComponent<engine::CanvasGroup>();
}

void UIMask::ReadFields(UIMask& /*mask*/, base::FieldReader& /*fields*/) {}

} // namespace KorvelFramework
