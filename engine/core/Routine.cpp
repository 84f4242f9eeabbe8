/*
 * Turns each co_await inside a routine into a RoutineWait record on its promise, then suspends.
 * Deadlines are fixed at the moment of the co_await from the current world's clocks, so a world
 * must exist for the timed and frame waits.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine
{
namespace
{
World& CurrentWorld() { return *World::Current(); }
} // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w)
{
    wait = {RoutineWait::Kind::GameTime, CurrentWorld().GetGameTime() + w.seconds, 0, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w)
{
    wait = {RoutineWait::Kind::RealTime, CurrentWorld().GetUnscaledTime() + w.seconds, 0, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrames w)
{
    // Counts below 1 become 1: at frame 10, WaitFrames{0} waits for frame 11.
    wait = {RoutineWait::Kind::Frame, 0.0, CurrentWorld().GetFrameCount() + (w.frames < 1 ? 1 : w.frames), {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) { return await_transform(WaitFrames{1}); }

std::suspend_always Routine::promise_type::await_transform(WaitUntil w)
{
    wait = {RoutineWait::Kind::Condition, 0.0, 0, std::move(w.condition)};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine nested)
{
    if (child)
        child.destroy();
    // Release empties the argument, so its destructor cannot destroy the coroutine that the
    // promise now owns.
    child = nested.Release();
    wait = {RoutineWait::Kind::Child, 0.0, 0, {}};
    return {};
}

} // namespace engine
