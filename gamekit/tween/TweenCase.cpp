/*
 * Configures, chains and queries a tween through the state its handles share, so a change made
 * through one copy shows in all of them. Setters on an empty handle skip the write and still
 * return the handle, which keeps call chains valid. Steps appended to a chain pass from the tween
 * system's control to the chain's.
 */
#include "gamekit/tween/TweenCase.h"

#include <cassert>

#include "base/Log.h"
#include "gamekit/tween/TweenState.h"
#include "gamekit/tween/TweenSystem.h"

namespace gamekit
{

TweenCase& TweenCase::SetEasing(Ease ease)
{
    if (state)
        state->ease = ease;
    return *this;
}

TweenCase& TweenCase::SetDelay(float seconds)
{
    if (state)
        state->delay = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}

TweenCase& TweenCase::SetUnscaledTime(bool unscaled)
{
    if (state)
    {
        state->unscaledTime = unscaled;
        // Covers the steps already in the chain; Append gives later ones the same clock, so the
        // order of the two calls doesn't matter.
        for (const auto& step : state->steps)
            step->unscaledTime = unscaled;
    }
    return *this;
}

TweenCase& TweenCase::OnComplete(std::function<void()> action)
{
    if (state)
        state->complete = std::move(action);
    return *this;
}

TweenCase& TweenCase::SetPingPong(Ease returnEase, int cycles)
{
    if (state && !state->isChain)
    {
        state->returnEase = returnEase;
        // Any negative count means endless, so -5 is stored as -1, while 0 plays once with no way
        // back.
        state->pingPongCycles = cycles < 0 ? -1 : cycles;
    }
    return *this;
}

TweenCase& TweenCase::SetTarget(engine::Object* target)
{
    if (state)
    {
        state->target = engine::Ref<engine::Object>(target);
        state->hasTarget = target != nullptr;
        // The system files tweens by target, so without refiling KillTweensOf would still look for
        // this one under its former target.
        if (state->system != nullptr)
            state->system->Reindex(*state);
    }
    return *this;
}

TweenCase& TweenCase::Append(TweenCase step)
{
    if (!state || !step.state)
        return *this;
    if (!state->isChain)
    {
        base::Log::Error("TweenCase.Append: only a chain made by Tween::Sequence takes steps");
        assert(false);
        return *this;
    }
    // A step made by a Tween operation is already registered with the system; this mark leaves the
    // chain as its only driver.
    step.state->held = true;
    // The chain's clock overrides whatever the step had set for itself.
    step.state->unscaledTime = state->unscaledTime;
    state->steps.push_back(step.state);
    return *this;
}

TweenCase& TweenCase::AppendInterval(float seconds)
{
    auto pause = std::make_shared<TweenState>();
    // A bare duration with nothing to apply; the state is never registered, since only the chain
    // advances it.
    pause->duration = seconds < 0.0f ? 0.0f : seconds;
    return Append(TweenCase(pause));
}

TweenCase& TweenCase::AppendCallback(std::function<void()> action)
{
    auto call = std::make_shared<TweenState>();
    // Delay and duration stay 0, so the step takes no time of its own.
    call->complete = std::move(action);
    return Append(TweenCase(call));
}

void TweenCase::Kill(bool complete)
{
    if (state)
        state->Kill(complete);
}

bool TweenCase::IsActive() const
{
    return state && !state->IsFinished();
}

bool TweenCase::IsCompleted() const
{
    return state && state->GetStatus() == TweenState::Status::Completed;
}

float TweenCase::GetElapsed() const
{
    return state ? static_cast<float>(state->GetElapsed()) : 0.0f;
}

} // namespace gamekit
