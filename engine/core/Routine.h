#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine
{

using RoutineId = std::uint64_t;

/// Waits a routine can make. The world checks them once per frame, after the per-frame step.
struct WaitSeconds
{
    float seconds; ///< scaled game seconds
};
struct WaitSecondsRealtime
{
    float seconds; ///< unscaled seconds, unaffected by the time scale
};
struct WaitFrames
{
    int frames; ///< 1 resumes on the next frame
};
struct WaitUntil
{
    std::function<bool()> condition;
};
struct NextFrame
{
};

/// What a suspended routine waits for, as the scheduler sees it.
struct RoutineWait
{
    enum class Kind
    {
        None,
        GameTime,
        RealTime,
        Frame,
        Condition,
        Child,
    };
    Kind kind = Kind::None;
    double until = 0.0;
    std::int64_t frame = 0;
    std::function<bool()> condition;
};

/// A function that runs over several frames: a C++ coroutine that co_awaits the waits above, or
/// another Routine (which then runs to its end first). Start one with Component::StartRoutine.
class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type
    {
        RoutineWait wait;
        Handle child; // the nested routine this one waits for, owned here
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitSecondsRealtime w);
        std::suspend_always await_transform(WaitFrames w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine nested);

        ~promise_type()
        {
            if (child)
                child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            if (handle)
                handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle)
            handle.destroy();
    }

    bool IsValid() const { return static_cast<bool>(handle); }
    /// The coroutine itself, left in place: taken before the routine is started, it names the running
    /// routine later (RoutineManager::Stop).
    Handle Get() const { return handle; }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

} // namespace engine
