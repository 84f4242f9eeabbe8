#pragma once

#include <cstdint>
#include <functional>

namespace engine
{

class World;

/// The main loop and the application's own state (quit requests, focus, pause).
///
/// Two clocks drive it: RunFixed advances the world by exactly 1/fps per frame, whatever the wall
/// clock says (headless runs, tests, replays: the same seed and input give the same frames);
/// RunRealtime advances by the measured time of each frame (a window).
class Application
{
public:
    /// The engine's name and version, as platforms report it with orders and reports.
    static constexpr const char* ENGINE_VERSION = "sinkhaven-engine 0.1";

    /// What the loop calls around each frame: input before, drawing and presenting after.
    struct Hooks
    {
        std::function<void()> beforeFrame;
        std::function<void()> afterFrame;
    };

    /// Runs up to the given number of frames (or until a quit request) at a fixed step.
    /// Returns the number of frames run.
    static std::int64_t RunFixed(World& world, std::int64_t frames, double fps, const Hooks& hooks = {});
    /// Runs until a quit request, timing each frame with the wall clock; caps the rate at maxFps (0: no cap).
    static std::int64_t RunRealtime(World& world, double maxFps, const Hooks& hooks = {});

    /// Asks the loop to stop after the current frame; the world hears OnApplicationQuit first.
    static void RequestQuit();
    static bool IsQuitRequested();
    /// Clears a quit request (a new run in the same process, as tests do).
    static void ResetQuit();

    /// Forwards the platform's focus and pause changes to the world's components.
    static void SetFocus(World& world, bool focused);
    static void SetPaused(World& world, bool paused);
};

} // namespace engine
