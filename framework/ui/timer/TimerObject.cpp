/*
 * Counts frame time and calls a stored callback when the duration is reached. OnUpdate feeds
 * Advance, which does nothing while the timer is stopped or due for destruction.
 */
#include "framework/ui/timer/TimerObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace KorvelFramework
{

void TimerObject::SetData(Callback callback, float duration, std::any custom)
{
    _callback = std::move(callback);
    _duration = duration;
    Custom = std::move(custom);
}

void TimerObject::StartTimer()
{
    _running = true;
    _curTime = 0.0f;
}

void TimerObject::ImmediateStart()
{
    _running = true;
    _curTime = 0.0f;
    // Counts this firing as a trigger and keeps the total time, unlike Restart.
    ++_triggerCount;
    Fire();
}

void TimerObject::Pause() { _running = false; }

void TimerObject::Continue() { _running = true; }

void TimerObject::Restart()
{
    _allTime = 0.0f;
    _triggerCount = 0;
    _curTime = 0.0f;
    _running = true;
    Fire();
}

void TimerObject::Kill()
{
    _running = false;
    engine::SceneObject::Destroy(this);
}

void TimerObject::Advance(float seconds)
{
    if (!_running || IsDestroyRequested())
        return;
    _curTime += seconds;
    _allTime += seconds;
    if (_curTime >= _duration)
    {
        // With a duration of 1, a time of 1.2 fires and leaves 0.2; 2.5 fires once and leaves 1.5
        // for the next frame. Time and count change before Fire, so that a callback may restart or
        // pause the timer without being overwritten.
        _curTime -= _duration;
        ++_triggerCount;
        Fire();
    }
}

void TimerObject::OnUpdate() { Advance(engine::Time::DeltaTime()); }

void TimerObject::Fire()
{
    if (_callback)
        _callback(*this);
}

} // namespace KorvelFramework
