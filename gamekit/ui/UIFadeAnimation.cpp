/*
 * Fades a canvas group in or out with one tween at a time. Each call does nothing when the group
 * is gone, and otherwise kills the running fade before it changes anything.
 */
#include "gamekit/ui/UIFadeAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "gamekit/tween/Tween.h"

namespace gamekit
{

UIFadeAnimation::UIFadeAnimation(engine::CanvasGroup* canvasGroup) : group(canvasGroup) {}

void UIFadeAnimation::Show(float duration, bool immediately)
{
    if (!group.IsAlive())
        return;
    fadeCase.Kill();
    group->GetSceneObject().SetActive(true);
    group->blocksRaycasts = true;
    if (immediately || duration <= 0.0f)
    {
        group->alpha = 1.0f;
        return;
    }
    fadeCase = Tween::DoAlpha(*group, 1.0f, duration);
}

void UIFadeAnimation::Hide(float duration, bool immediately)
{
    if (!group.IsAlive())
        return;
    fadeCase.Kill();
    // Touches pass through from the start of the fade, not from its end.
    group->blocksRaycasts = false;
    engine::CanvasGroup* target = group.Get();
    if (immediately || duration <= 0.0f)
    {
        target->alpha = 0.0f;
        target->GetSceneObject().SetActive(false);
        return;
    }
    // The object stays active until the fade ends, or the fade would not be seen.
    fadeCase = Tween::DoAlpha(*target, 0.0f, duration)
                   .OnComplete([target] { target->GetSceneObject().SetActive(false); });
}

} // namespace gamekit
