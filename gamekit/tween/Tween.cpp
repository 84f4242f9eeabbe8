/*
 * Builds the shared state of each tween and registers it with the current world's tween system,
 * handing the caller a handle to that same state. The value tweens supply a getter, a setter and
 * an end value, and pass through StartBlend and Start to Register. The start value is stored by
 * the begin step and read by every apply step, so begin has to run first. Closures over transforms
 * and UI components hold plain pointers; the target passed beside them ties the tween to the
 * object's lifetime.
 */
#include "gamekit/tween/Tween.h"

#include <memory>

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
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
        // The handle still carries the state, so setters chained on the result have something to
        // write to, but nothing will advance it.
        base::Log::Error("Tween: no world is running; the tween is ignored");
        return TweenCase(std::move(state));
    }
    // Copies the pointer rather than moving it, because the system and the returned handle share
    // one state.
    system->Add(state);
    return TweenCase(std::move(state));
}

// Value tweens share one shape: remember where the value was when the tween begins, then blend.
template <class V, class Get, class Set>
TweenCase StartBlend(float duration, engine::Object* target, Get get, Set set, V to)
{
    // The getter's result lives in a shared cell because begin and apply are separate closures
    // that must see the same value. Blending from 2 to 6 at progress 0.25 sets 2 + 4 * 0.25 = 3;
    // an easing that overshoots to 1.1 sets 6.4, as nothing is clamped here.
    auto from = std::make_shared<V>();
    return Tween::Start(
        duration, [from, get] { *from = get(); }, [from, set, to](float t) { set(*from + (to - *from) * t); },
        target);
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
    // Recorded separately because a dead reference alone can't tell "never had a target" from
    // "target destroyed"; only the second may stop the tween.
    state->hasTarget = target != nullptr;
    return Register(std::move(state));
}

TweenCase Tween::DelayedCall(float seconds, std::function<void()> action, bool unscaledTime)
{
    // The wait is the start delay and the duration stays 0, so the action runs as completion once
    // the delay ends. Calling SetDelay or OnComplete on the returned handle therefore replaces the
    // wait or the action.
    auto state = std::make_shared<TweenState>();
    state->delay = seconds < 0.0f ? 0.0f : seconds;
    state->unscaledTime = unscaledTime;
    state->complete = std::move(action);
    return Register(std::move(state));
}

TweenCase Tween::NextFrame(std::function<void()> action)
{
    // A zero delay is enough, since a new tween first advances on the frame after it was made.
    return DelayedCall(0.0f, std::move(action));
}

TweenCase Tween::DoFloat(float from, float to, float duration, std::function<void(float)> onStep)
{
    // There is no begin step because the start value is already given, and no target either:
    // whoever passes onStep must kill the tween, or set a target, before anything the callback
    // captured goes away.
    return Start(
        duration, nullptr,
        [from, to, onStep = std::move(onStep)](float t)
        {
            if (onStep)
                onStep(from + (to - from) * t);
        },
        nullptr);
}

TweenCase Tween::DoMove(engine::Transform& transform, const glm::vec3& to, float duration)
{
    engine::Transform* t = &transform;
    // The target is the scene object, not the transform, so KillTweensOf must be given the scene
    // object to stop this tween.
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

TweenCase Tween::DoAlpha(engine::UiGraphic& graphic, float to, float duration)
{
    engine::UiGraphic* g = &graphic;
    // Touches only the alpha channel, so the other channels may change during the fade. The target
    // is the graphic component itself, unlike the transform tweens.
    return StartBlend<float>(
        duration, &graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to);
}

TweenCase Tween::DoAlpha(engine::CanvasGroup& group, float to, float duration)
{
    engine::CanvasGroup* g = &group;
    return StartBlend<float>(
        duration, &group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to);
}

TweenCase Tween::DoColor(engine::UiGraphic& graphic, const glm::vec4& to, float duration)
{
    engine::UiGraphic* g = &graphic;
    return StartBlend<glm::vec4>(
        duration, &graphic, [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, to);
}

TweenCase Tween::DoColor(const std::shared_ptr<engine::Material>& material, const std::string& property,
                         const glm::vec4& to, float duration)
{
    // Held weakly in both closures so the tween doesn't prolong the material's life. With no
    // target set, a material that disappears midway leaves the tween running to its end,
    // completion action included.
    const std::weak_ptr<engine::Material> weak = material;
    auto from = std::make_shared<glm::vec4>(0.0f);
    TweenCase tween = Start(
        duration,
        [weak, from, property]
        {
            if (const auto m = weak.lock())
                *from = m->GetColor(property);
        },
        [weak, from, property, to](float t)
        {
            if (const auto m = weak.lock())
                m->SetColor(property, *from + (to - *from) * t);
        },
        nullptr);
    // Without a material no step could do anything, yet the tween would still run its time and
    // complete. Killing it at once keeps a completion action added later from running.
    if (!material)
        tween.Kill();
    return tween;
}

TweenCase Tween::DoFillAmount(engine::UiImage& image, float to, float duration)
{
    engine::UiImage* i = &image;
    return StartBlend<float>(
        duration, &image, [i] { return i->GetFillAmount(); }, [i](float f) { i->SetFillAmount(f); }, to);
}

TweenCase Tween::DoAnchoredPosition(engine::UiRect& rect, const glm::vec2& to, float duration)
{
    engine::UiRect* r = &rect;
    return StartBlend<glm::vec2>(
        duration, &rect, [r] { return r->GetAnchoredPosition(); },
        [r](const glm::vec2& p) { r->SetAnchoredPosition(p); }, to);
}

TweenCase Tween::DoAnchoredPositionBy(engine::UiRect& rect, const glm::vec2& offset, float duration)
{
    engine::UiRect* r = &rect;
    auto from = std::make_shared<glm::vec2>(0.0f);
    // Doesn't use StartBlend, which needs a fixed end value: here the end depends on the position
    // found at begin. From (10, 0) with offset (0, 50), progress 0.5 gives (10, 25).
    return Start(
        duration, [r, from] { *from = r->GetAnchoredPosition(); },
        [r, from, offset](float t) { r->SetAnchoredPosition(*from + offset * t); }, &rect);
}

TweenCase Tween::Sequence()
{
    auto state = std::make_shared<TweenState>();
    // Append accepts steps only with this flag set. The chain is registered while still empty, and
    // its steps are added before its first advance on the next frame.
    state->isChain = true;
    return Register(std::move(state));
}

void Tween::KillTweensOf(engine::Object* target)
{
    // Null only when there is no world, in which case there is nothing to stop.
    if (TweenSystem* system = TweenSystem::Current())
        system->KillTweensOf(target);
}

void Tween::KillAll()
{
    if (TweenSystem* system = TweenSystem::Current())
        system->KillAll();
}

} // namespace gamekit
