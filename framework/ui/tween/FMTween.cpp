/*
 * Animates a scale with a coroutine run by the owner component. Scale reads the starting value,
 * starts ScaleRoutine and returns the owner and routine id, which Kill uses to stop it. The
 * routine takes its arguments by value because it can go on after Scale has returned.
 */
#include "framework/ui/tween/FMTween.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace KorvelFramework
{
namespace
{
engine::Routine ScaleRoutine(engine::Ref<engine::SceneObject> target, glm::vec3 from, glm::vec3 to, float duration,
                             FMEase ease, std::function<void()> onComplete)
{
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        // The target can be destroyed between frames, so it is checked after each wait; once it is
        // gone, the tween ends without its completion.
        if (!target)
            co_return;
        const float k = EvaluateEase(ease, elapsed / duration);
        target->GetTransform().SetLocalScale(from + (to - from) * k);
        co_await engine::NextFrame{};
        const engine::World* world = engine::World::Current();
        // Without a world there is no frame time to read, so the full duration is added to end the
        // loop.
        elapsed += world ? world->GetUnscaledDeltaTime() : duration;
    }
    if (!target)
        co_return;
    // Progress stays below 1 inside the loop, so the exact end value is set here.
    target->GetTransform().SetLocalScale(to);
    if (onComplete)
        onComplete();
}
} // namespace

FMTween::Handle FMTween::Scale(engine::Component& owner, engine::Transform& target, const glm::vec3& to,
                               float duration, FMEase ease, std::function<void()> onComplete)
{
    Handle handle;
    handle.owner = engine::Ref<engine::Component>(&owner);
    const glm::vec3 from = target.GetLocalScale();
    handle.id = owner.StartRoutine(
        ScaleRoutine(engine::Ref<engine::SceneObject>(&target.GetSceneObject()), from, to, duration, ease,
                     std::move(onComplete)));
    return handle;
}

void FMTween::Kill(Handle& handle)
{
    if (handle.owner.IsAlive() && handle.id != 0)
        handle.owner->StopRoutine(handle.id);
    // Cleared even when the owner is gone, so a second Kill does nothing.
    handle = {};
}

} // namespace KorvelFramework
