// The Sinkhaven executable: the game in a window, or a headless run on a fixed time step that tools
// drive with an input script or the autoplayer and read through the event log (docs/headless.md).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiSystem.h"
#include "game/session/GameSession.h"

namespace
{
// Exit codes of a run: tools tell a bad command line from a game that could not start.
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_GAME_FAILED = 3;
constexpr int EXIT_SCREENSHOT_FAILED = 4;

struct Options
{
    bool headless = false;
    double seconds = 0.0;
    std::int64_t frames = 0;
    double fps = 60.0;
    std::uint64_t seed = 1;
    std::string saveDir;
    std::string dataDir;
    std::string events;
    std::string script;
    bool autoplay = false;
    bool stats = false;
    std::string screenshot;
    double at = -1.0;
    std::string size = "720x1280";
};

bool ParseSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    try
    {
        width = std::stoi(text.substr(0, x));
        height = std::stoi(text.substr(x + 1));
    }
    catch (...)
    {
        return false;
    }
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

// Frame times of a run, for --stats.
void PrintStats(std::vector<double> frameMs, double gameSeconds, double wallSeconds)
{
    if (frameMs.empty())
        return;
    std::sort(frameMs.begin(), frameMs.end());
    auto at = [&](double q) { return frameMs[static_cast<std::size_t>(q * static_cast<double>(frameMs.size() - 1))]; };
    std::printf("frames %zu  p50 %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.3f ms  real-time factor %.1f\n",
                frameMs.size(), at(0.5), at(0.9), at(0.99), frameMs.back(),
                wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0);
    std::fflush(stdout);
}

game::GameSession::Options SessionOptions(const Options& options)
{
    game::GameSession::Options session;
    session.dataDir = options.dataDir;
    // A build outside the source tree still finds the data it was built with.
    if (session.dataDir.empty() && !std::getenv("SINKHAVEN_DATA") &&
        !engine::Files::Exists(engine::Files::Join(engine::Paths::DataPath(), "Levels")))
        session.dataDir = SINKHAVEN_BUILT_DATA;
    session.saveDir = options.saveDir;
    session.seed = options.seed;
    session.headless = options.headless;
    session.eventsPath = options.events;
    session.scriptPath = options.script;
    session.autoplay = options.autoplay;
    return session;
}

// Starts a run; a refusal (bad script, unwritable log, broken scene) is told in one line.
bool Start(game::GameSession& session)
{
    std::string error;
    if (session.Start(error))
        return true;
    engine::Log::Error("Sinkhaven: " + error);
    return false;
}

int RunHeadless(const Options& options, int width, int height)
{
    std::int64_t frames = options.frames;
    if (options.seconds > 0.0)
        frames = static_cast<std::int64_t>(options.seconds * options.fps + 0.5);
    if (frames <= 0)
        frames = !options.screenshot.empty() && options.at >= 0.0
                     ? static_cast<std::int64_t>(options.at * options.fps) + 2
                     : static_cast<std::int64_t>(60.0 * options.fps);

    std::unique_ptr<engine::GraphicsContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    if (!options.screenshot.empty())
    {
        context = engine::GraphicsContext::CreateHeadless(width, height);
        if (!context)
        {
            engine::Log::Error("Sinkhaven: no headless graphics context for --screenshot");
            return EXIT_SCREENSHOT_FAILED;
        }
        renderer = std::make_unique<engine::Renderer>(*context);
    }
    else
    {
        engine::Device::SetScreenSize(width, height);
    }

    game::GameSession session(SessionOptions(options));
    if (!Start(session))
        return EXIT_BAD_INPUT;
    engine::World& world = session.GetWorld();

    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(std::min<std::int64_t>(frames, 1 << 22)));
    Clock::time_point frameBegin;
    std::int64_t frame = 0;
    bool shot = false;
    bool shotFailed = false;
    bool gameFailed = false;
    const auto takeShot = [&] {
        engine::UiSystem::Of(world).SubmitTo(*renderer);
        shotFailed = !engine::Screenshot::RenderAndSave(*renderer, world, options.screenshot);
        shot = true;
    };
    engine::Application::Hooks hooks;
    hooks.beforeFrame = [&] {
        frameBegin = Clock::now();
        engine::Input::BeginFrame();
        session.BeforeFrame();
    };
    hooks.afterFrame = [&] {
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameBegin).count());
        ++frame;
        if (frame == 1 && !session.GameError().empty())
        {
            gameFailed = true;
            engine::Application::RequestQuit();
        }
        if (renderer && !shot && options.at >= 0.0 && world.GetGameTime() + 0.5 / options.fps >= options.at)
            takeShot();
    };
    const auto wallBegin = Clock::now();
    engine::Application::RunFixed(world, frames, options.fps, hooks);
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallBegin).count();
    if (renderer && !shot && !gameFailed)
        takeShot();
    session.Quit();
    if (options.stats)
        PrintStats(frameMs, world.GetGameTime(), wallSeconds);
    if (gameFailed)
    {
        engine::Log::Error("Sinkhaven: the game could not start: " + session.GameError());
        return EXIT_GAME_FAILED;
    }
    return shotFailed ? EXIT_SCREENSHOT_FAILED : 0;
}

int RunWindow(const Options& options, int width, int height)
{
    std::unique_ptr<engine::GraphicsContext> context = engine::GraphicsContext::CreateWindow("Sinkhaven", width, height);
    if (!context)
    {
        engine::Log::Error("Sinkhaven: no window can be opened here; run with --headless");
        return EXIT_BAD_INPUT;
    }
    engine::Renderer renderer(*context);
    game::GameSession session(SessionOptions(options));
    if (!Start(session))
        return EXIT_BAD_INPUT;
    engine::World& world = session.GetWorld();
    std::int64_t frame = 0;
    bool gameFailed = false;
    engine::Application::Hooks hooks;
    hooks.beforeFrame = [&] {
        engine::Input::BeginFrame();
        const engine::WindowEvents events = engine::SdlEventPump::Pump();
        if (events.quitRequested)
            engine::Application::RequestQuit();
        if (events.resized)
            context->Resize(events.width, events.height);
        if (events.focusChanged)
            engine::Application::SetFocus(world, events.focused);
        if (events.pauseChanged)
            engine::Application::SetPaused(world, events.paused);
        session.BeforeFrame();
    };
    hooks.afterFrame = [&] {
        if (++frame == 1 && !session.GameError().empty())
        {
            gameFailed = true;
            engine::Application::RequestQuit();
        }
        engine::UiSystem::Of(world).SubmitTo(renderer);
        renderer.RenderFrame(&world);
        context->Present();
    };
    if (options.seconds > 0.0 || options.frames > 0)
    {
        const std::int64_t frames = options.frames > 0 ? options.frames
                                                       : static_cast<std::int64_t>(options.seconds * options.fps + 0.5);
        engine::Application::RunFixed(world, frames, options.fps, hooks);
    }
    else
    {
        engine::Application::RunRealtime(world, options.fps, hooks);
    }
    session.Quit();
    if (gameFailed)
    {
        engine::Log::Error("Sinkhaven: the game could not start: " + session.GameError());
        return EXIT_GAME_FAILED;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Sinkhaven"};
    Options options;
    cli.add_flag("--headless", options.headless, "Run without a window, on a fixed time step");
    cli.add_option("--seconds", options.seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", options.fps, "Frames per second of the fixed time step")->check(CLI::Range(1.0, 1000.0));
    cli.add_option("--seed", options.seed, "Seed of the engine's random generator");
    cli.add_option("--save-dir", options.saveDir, "Folder of everything the game persists (a fresh one is a fresh install)");
    cli.add_option("--data", options.dataDir, "Folder of the authored data");
    cli.add_option("--events", options.events, "Write the game's events as JSON Lines to FILE, or - for the standard output");
    cli.add_option("--script", options.script, "Play the timed inputs of a JSON Lines FILE");
    cli.add_flag("--autoplay", options.autoplay, "Let the game play itself, level after level");
    cli.add_flag("--stats", options.stats, "Print frame-time percentiles and the real-time factor at the end");
    cli.add_option("--screenshot", options.screenshot, "Save what the screen shows as PNG or JPEG (headless)");
    cli.add_option("--at", options.at, "Game second of the screenshot (default: the end of the run)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--size", options.size, "Screen size in pixels, WIDTHxHEIGHT");
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // --help prints and succeeds; every other refusal is a bad command line.
        return cli.exit(error) == 0 ? 0 : EXIT_BAD_INPUT;
    }

    int width = 0;
    int height = 0;
    if (!ParseSize(options.size, width, height))
    {
        engine::Log::Error("Sinkhaven: --size must be WIDTHxHEIGHT, each 16 to 8192 pixels");
        return EXIT_BAD_INPUT;
    }
    return options.headless ? RunHeadless(options, width, height) : RunWindow(options, width, height);
}
