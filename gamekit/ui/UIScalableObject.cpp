/*
 * Pops an object in and out with a two-step scale sequence. Show and Hide share one tween handle
 * and kill the running pop first, so that two sequences never pull at the same scale.
 */
#include "gamekit/ui/UIScalableObject.h"

#include "engine/core/SceneObject.h"
#include "gamekit/tween/Tween.h"

namespace gamekit
{

UIScalableObject::UIScalableObject(engine::SceneObject* sceneObject) : object(sceneObject)
{
    // Read only here, so construct this while the object has its normal size; after a Hide the
    // scale would be read as 0.
    if (sceneObject)
        restScale = sceneObject->GetTransform().GetLocalScale();
}

void UIScalableObject::Show(float scaleMultiplier, float duration, bool immediately)
{
    if (!object.IsAlive())
        return;
    scaleCase.Kill();
    engine::Transform& transform = object->GetTransform();
    object->SetActive(true);
    if (immediately || duration <= 0.0f)
    {
        transform.SetLocalScale(restScale);
        return;
    }
    // Two thirds of the time to grow past the rest scale, the last third to settle.
    transform.SetLocalScale(glm::vec3(0.0f));
    // With a multiplier of 1.1 and 0.5 seconds, it grows to 1.1 times the rest scale in about 0.33
    // seconds and settles in about 0.17.
    scaleCase = Tween::Sequence()
                    .Append(Tween::DoScale(transform, restScale * scaleMultiplier, duration * 2.0f / 3.0f)
                                .SetEasing(Ease::CubicOut))
                    .Append(Tween::DoScale(transform, restScale, duration / 3.0f).SetEasing(Ease::SineInOut));
}

void UIScalableObject::Hide(float scaleMultiplier, float duration, bool immediately)
{
    if (!object.IsAlive())
        return;
    scaleCase.Kill();
    engine::Transform& transform = object->GetTransform();
    if (immediately || duration <= 0.0f)
    {
        transform.SetLocalScale(glm::vec3(0.0f));
        object->SetActive(false);
        return;
    }
    engine::SceneObject* target = object.Get();
    // The reverse split of Show: a third of the time to swell, two thirds to shrink.
    scaleCase =
        Tween::Sequence()
            .Append(Tween::DoScale(transform, restScale * scaleMultiplier, duration / 3.0f)
                        .SetEasing(Ease::SineOut))
            .Append(
                Tween::DoScale(transform, glm::vec3(0.0f), duration * 2.0f / 3.0f).SetEasing(Ease::CubicIn))
            .OnComplete([target] { target->SetActive(false); });
    scaleCase.SetTarget(target);
}

} // namespace gamekit
