#include "gamekit/tween/Tween.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "gamekit/tween/TweenState.h"
#include "gamekit/tween/TweenSystem.h"

namespace gamekit
{
namespace
{
TweenCase Register(std::shared_ptr<TweenState> state)
{
    TweenSystem* system = TweenSystem::Current();
    if (!system)
    {
        engine::Log::Error("Tween: no world is running; the tween is ignored");
        return TweenCase(std::move(state));
    }
    system->Add(state);
    return TweenCase(std::move(state));
}

// Value tweens share one shape: remember where the value was when the tween begins, then blend.
template <class V, class Get, class Set>
TweenCase StartBlend(float duration, engine::Object* target, Get get, Set set, V to)
{
    auto from = std::make_shared<V>();
    return Tween::Start(
        duration, [from, get] { *from = get(); },
        [from, set, to](float t) { set(*from + (to - *from) * t); }, target);
}
} // namespace

TweenCase Tween::Start(float duration, std::function<void()> begin, std::function<void(float)> apply,
                       engine::Object* target)
{
    auto state = std::make_shared<TweenState>();
    state->duration = duration < 0.0f ? 0.0f : duration;
    state->begin = std::move(begin);
    state->apply = std::move(apply);
    state->target = engine::Ref<engine::Object>(target);
    state->hasTarget = target != nullptr;
    return Register(std::move(state));
}

TweenCase Tween::DelayedCall(float seconds, std::function<void()> action, bool unscaledTime)
{
    auto state = std::make_shared<TweenState>();
    state->delay = seconds < 0.0f ? 0.0f : seconds;
    state->unscaledTime = unscaledTime;
    state->complete = std::move(action);
    return Register(std::move(state));
}

TweenCase Tween::NextFrame(std::function<void()> action) { return DelayedCall(0.0f, std::move(action)); }

TweenCase Tween::DoFloat(float from, float to, float duration, std::function<void(float)> onStep)
{
    return Start(duration, nullptr, [from, to, onStep = std::move(onStep)](float t) {
        if (onStep)
            onStep(from + (to - from) * t);
    }, nullptr);
}

TweenCase Tween::DoMove(engine::Transform& transform, const glm::vec3& to, float duration)
{
    engine::Transform* t = &transform;
    return StartBlend<glm::vec3>(
        duration, &transform.GetSceneObject(), [t] { return t->GetPosition(); },
        [t](const glm::vec3& v) { t->SetPosition(v); }, to);
}

TweenCase Tween::DoLocalMove(engine::Transform& transform, const glm::vec3& to, float duration)
{
    engine::Transform* t = &transform;
    return StartBlend<glm::vec3>(
        duration, &transform.GetSceneObject(), [t] { return t->GetLocalPosition(); },
        [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to);
}

TweenCase Tween::DoScale(engine::Transform& transform, const glm::vec3& to, float duration)
{
    engine::Transform* t = &transform;
    return StartBlend<glm::vec3>(
        duration, &transform.GetSceneObject(), [t] { return t->GetLocalScale(); },
        [t](const glm::vec3& v) { t->SetLocalScale(v); }, to);
}

TweenCase Tween::DoScale(engine::Transform& transform, float to, float duration)
{
    return DoScale(transform, glm::vec3(to), duration);
}

TweenCase Tween::Sequence()
{
    auto state = std::make_shared<TweenState>();
    state->isChain = true;
    return Register(std::move(state));
}

void Tween::KillTweensOf(engine::Object* target)
{
    if (TweenSystem* system = TweenSystem::Current())
        system->KillTweensOf(target);
}

void Tween::KillAll()
{
    if (TweenSystem* system = TweenSystem::Current())
        system->KillAll();
}

} // namespace gamekit
