#pragma once

#include <any>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace KorvelFramework
{

/// One repeating frame-driven timer on a scene object: fires its callback every `duration` seconds of
/// scaled frame time until paused or killed, carrying the remainder over and firing at most once a frame.
class TimerObject : public engine::Component
{
public:
    using Callback = std::function<void(TimerObject& timer)>;

    TimerObject() = default;

    /// Any data the caller wants to find again in the callback.
    std::any Custom;

    /// Sets what to call, how often and the caller's data.
    void SetData(Callback callback, float duration, std::any custom);
    /// Runs from a current time of 0.
    void StartTimer();
    /// Runs from a current time of 0 and fires once at once.
    void ImmediateStart();
    /// Stops counting; the current time is kept.
    void Pause();
    /// Counts on from where Pause stopped.
    void Continue();
    /// Zeroes all counters, runs, and fires at once (with a count of 0).
    void Restart();
    /// Stops and removes the timer from its object.
    void Kill();

    /// Adds one frame of `seconds`; fires when the current time reaches the duration. Called each frame.
    void Advance(float seconds);

    bool IsRunning() const { return _running; }
    float CurTime() const { return _curTime; }
    float AllTime() const { return _allTime; }
    std::int32_t TriggerCount() const { return _triggerCount; }
    float DurationTime() const { return _duration; }

protected:
    void OnUpdate() override;

private:
    void Fire();

    bool _running = false;
    float _curTime = 0.0f;
    float _allTime = 0.0f;
    std::int32_t _triggerCount = 0;
    float _duration = 0.0f;
    Callback _callback;
};

} // namespace KorvelFramework
