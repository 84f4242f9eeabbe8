#pragma once

#include <functional>
#include <memory>

#include "gamekit/tween/Ease.h"

namespace engine
{
class Object;
}

namespace gamekit
{

class TweenState;

/// A handle to a running tween, delayed call or chain, as returned by the Tween operations.
///
/// Configure it in the frame it was made (the setters return the handle, so they chain):
///     Tween::DoScale(t, 1.0f, 0.3f).SetEasing(Ease::BackOut).SetDelay(0.2f).OnComplete([] { ... });
/// Keep a copy to kill it later; an empty handle is inert and every call on it does nothing.
/// Dropping the handle does not stop the tween.
class TweenCase
{
public:
    TweenCase() = default;
    explicit TweenCase(std::shared_ptr<TweenState> state) : state(std::move(state)) {}

    /// The easing of the way there (DEFAULT_EASE, linear, unless set).
    TweenCase& SetEasing(Ease ease);
    /// Seconds to wait before starting; start values are read when the wait ends.
    TweenCase& SetDelay(float seconds);
    /// Runs on real time, unaffected by the time scale (effects that play while the game is paused).
    TweenCase& SetUnscaledTime(bool unscaled = true);
    /// Runs once at the end; never for a tween that was killed or lost its target.
    TweenCase& OnComplete(std::function<void()> action);
    /// Goes there and back: each leg lasts the tween's duration, so one cycle lasts twice as long.
    /// `cycles` -1 loops until killed; the way back uses `returnEase`.
    TweenCase& SetPingPong(Ease returnEase, int cycles = -1);
    /// Stops the tween silently once this object has been destroyed (tweens on a transform or a
    /// component get their object as target on their own).
    TweenCase& SetTarget(engine::Object* target);

    /// Chains only (Tween::Sequence): adds a step that starts when the previous one ends.
    TweenCase& Append(TweenCase step);
    /// Chains only: adds a pause.
    TweenCase& AppendInterval(float seconds);
    /// Chains only: adds an action run when the chain gets there.
    TweenCase& AppendCallback(std::function<void()> action);

    /// Stops the tween; with `complete` it jumps to its end value and runs its completion action first.
    void Kill(bool complete = false);
    /// True while the tween has yet to end (waiting, or running).
    bool IsActive() const;
    /// True once it reached its end (not when killed).
    bool IsCompleted() const;
    /// True when the handle refers to a tween at all.
    bool IsValid() const { return static_cast<bool>(state); }
    /// Seconds run since the start delay ended.
    float GetElapsed() const;
    const std::shared_ptr<TweenState>& GetState() const { return state; }

private:
    std::shared_ptr<TweenState> state;
};

} // namespace gamekit
