#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace KorvelFramework
{

/// A handle to asynchronous work started through the framework (a routine, a delayed call, an HTTP
/// request task). An empty handle refers to nothing; stopping a finished routine does nothing.
class RoutineHandle
{
public:
    /// The shared record between the work and its handles.
    struct State
    {
        bool running = true;
        /// Cancels the work; called at most once, only while it is running.
        std::function<void()> stop;
    };

    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<State> state) : state(std::move(state)) {}

    /// Makes a handle for running work that `stop` cancels.
    static RoutineHandle Make(std::function<void()> stop)
    {
        auto state = std::make_shared<State>();
        state->stop = std::move(stop);
        return RoutineHandle(std::move(state));
    }

    /// True when the handle refers to no work at all.
    bool IsEmpty() const { return !state; }
    /// True while the work has neither finished nor been stopped.
    bool IsRunning() const { return state && state->running; }
    /// Cancels the work if it is still running; its callbacks will not run.
    void Stop()
    {
        if (!state || !state->running)
            return;
        state->running = false;
        auto stop = std::move(state->stop);
        state->stop = nullptr;
        if (stop)
            stop();
    }
    /// Marks the work as ended by itself (called by the work's owner, not by users of the handle).
    void MarkFinished()
    {
        if (!state)
            return;
        state->running = false;
        state->stop = nullptr;
    }

    bool operator==(const RoutineHandle& other) const { return state == other.state; }

private:
    std::shared_ptr<State> state;
};

} // namespace KorvelFramework
