/*
 * Runs the world frame by frame until a frame limit or a quit request ends the loop. Both loops
 * share one process-wide quit flag, look at it only between frames, and send the quit notice to
 * the world before returning. The flag stays set afterwards, so another run needs ResetQuit first
 * or it ends with no frames.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace engine
{
namespace
{
std::atomic<bool> gQuit{false};

void Finish(World& world) { world.SendApplicationQuit(); }
} // namespace

std::int64_t Application::RunFixed(World& world, std::int64_t frames, double fps, const Hooks& hooks)
{
    // A rate that is not positive falls back to 60, a step of about 0.0167 s.
    const double step = 1.0 / (fps > 0.0 ? fps : 60.0);
    std::int64_t ran = 0;
    while (ran < frames && !gQuit)
    {
        if (hooks.beforeFrame)
            hooks.beforeFrame();
        world.Tick(step);
        if (hooks.afterFrame)
            hooks.afterFrame();
        ++ran;
    }
    Finish(world);
    return ran;
}

std::int64_t Application::RunRealtime(World& world, double maxFps, const Hooks& hooks)
{
    using Clock = std::chrono::steady_clock;
    // A length of 0 means no cap, because the time spent is then never below it.
    const auto minFrame = std::chrono::duration<double>(maxFps > 0.0 ? 1.0 / maxFps : 0.0);
    auto last = Clock::now();
    std::int64_t ran = 0;
    while (!gQuit)
    {
        const auto begin = Clock::now();
        if (hooks.beforeFrame)
            hooks.beforeFrame();
        // Measured from the start of one frame to the start of the next, so the sleep below is
        // included; the first step is close to 0.
        world.Tick(std::chrono::duration<double>(begin - last).count());
        last = begin;
        if (hooks.afterFrame)
            hooks.afterFrame();
        ++ran;
        const auto spent = Clock::now() - begin;
        // At 60 fps a frame lasts about 16.7 ms, so after 5 ms of work this sleeps about 11.7 ms.
        if (spent < minFrame)
            std::this_thread::sleep_for(minFrame - spent);
    }
    Finish(world);
    return ran;
}

void Application::RequestQuit() { gQuit = true; }
bool Application::IsQuitRequested() { return gQuit; }
void Application::ResetQuit() { gQuit = false; }
void Application::SetFocus(World& world, bool focused) { world.SendApplicationFocus(focused); }
void Application::SetPaused(World& world, bool paused) { world.SendApplicationPause(paused); }

} // namespace engine
