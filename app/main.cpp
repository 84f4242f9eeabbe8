// The Sinkhaven executable: the game in a window, or a headless run on a fixed time step that tools
// drive with an input script or the autoplayer and read through the event log (docs/headless.md).
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/StandardStreams.h"
#include "app/StopSignals.h"
#include "app/SaveFolderLock.h"
#include "devtools/DevCornerPress.h"
#include "devtools/DevPanels.h"
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/FrameTimeHistogram.h"
#include "base/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameScene.h"
#include "game/meta/UIMainMenu.h"
#include "game/session/GameSession.h"

namespace
{
// Frame times of a run, for --stats; false (said) when the line could not be written.
bool PrintStats(const engine::FrameTimeHistogram& frameMs, double gameSeconds, double wallSeconds)
{
    if (frameMs.Count() == 0)
        return true;
    char line[256];
    std::snprintf(line, sizeof line, "frames %lld  p50 %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.3f ms  real-time factor %.1f",
                  static_cast<long long>(frameMs.Count()), frameMs.Percentile(0.5), frameMs.Percentile(0.9),
                  frameMs.Percentile(0.99), frameMs.Max(), wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0);
    const base::Result<> written = StandardStreams::WriteLine(line);
    if (written.Ok())
        return true;
    base::Log::Error("Sinkhaven: the stats line could not be written (" + written.error + ")");
    return false;
}

game::GameSession::Options SessionOptions(const CommandLine& options)
{
    game::GameSession::Options session;
    session.dataDir = options.dataDir;
    session.saveDir = options.saveDir;
    session.seed = options.seed;
    session.headless = options.headless;
    session.eventsPath = options.events;
    session.scriptPath = options.script;
    session.autoplay = options.autoplay;
    session.waitForRequests = options.headless;
    session.scene = options.scene == "playground" ? game::GameScene::PLAYGROUND : game::GameScene::MAIN;
    if (options.shadows == "map")
        session.shadows = engine::ShadowMode::Map;
    else if (options.shadows == "blob")
        session.shadows = engine::ShadowMode::Blob;
    else if (options.shadows == "off")
        session.shadows = engine::ShadowMode::None;
    return session;
}

// Starts a run; a refusal (bad script, unwritable log, broken scene) is told in one line. Returns -1 when
// it runs, else the exit code.
int Start(game::GameSession& session)
{
    const base::Result<> started = session.Start();
    if (started)
        return -1;
    base::Log::Error("Sinkhaven: " + started.error);
    return session.DataRefused() ? CommandLine::EXIT_GAME_FAILED : CommandLine::EXIT_BAD_INPUT;
}

// The developer panels exist only when asked for: their service, components and list are made here.
void StartDevPanels(const CommandLine& options)
{
    if (!options.devPanels)
        return;
    KorvelDevTools::DevPanels::Install();
    KorvelDevTools::DevPanels::Instance().Open(KorvelDevTools::DevPanels::LIST);
}

// Debug builds only: a finger held in a corner of the main menu opens the panels without the flag.
void WatchCornerPress([[maybe_unused]] KorvelDevTools::DevCornerPress& corner, [[maybe_unused]] engine::World& world)
{
#ifndef NDEBUG
    const engine::SceneObject* menu = engine::SceneObject::Find(game::UIMainMenu::PATH);
    const bool menuShown = menu != nullptr && menu->IsActiveInHierarchy();
    const glm::vec2 screen(engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
    if (!corner.Update(world.GetUnscaledDeltaTime(), menuShown, engine::Input::GetPointers(), screen))
        return;
    if (KorvelDevTools::DevPanels::Existing() == nullptr)
        KorvelDevTools::DevPanels::Install();
    KorvelDevTools::DevPanels::Instance().Open(KorvelDevTools::DevPanels::LIST);
#endif
}

// True (once said) when the event log could not be written: its readers would see a run that never was.
bool EventsLost(game::GameSession& session)
{
    game::GameEventLog* log = session.GetEventLog();
    if (log == nullptr || !log->Failed())
        return false;
    base::Log::Error("Sinkhaven: the event log could not be written (" + log->Failure() + "); the run stops");
    return true;
}

// The exit code of a run that ran: what went wrong first, by how much the caller needs to know.
int Outcome(game::GameSession& session, bool outputLost, bool gameFailed, bool shotFailed)
{
    if (game::GameEventLog* log = session.GetEventLog())
        log->Flush();
    if (gameFailed)
    {
        base::Log::Error("Sinkhaven: the game could not start: " + session.GameError());
        return CommandLine::EXIT_GAME_FAILED;
    }
    if (outputLost || EventsLost(session))
        return CommandLine::EXIT_BAD_INPUT;
    if (!session.ProgressKept())
    {
        base::Log::Error("Sinkhaven: the progress of this run could not be kept (the save folder cannot be written)");
        return CommandLine::EXIT_PROGRESS_LOST;
    }
    return shotFailed ? CommandLine::EXIT_SCREENSHOT_FAILED : 0;
}

int RunHeadless(const CommandLine& options)
{
    const std::int64_t frames = options.HeadlessFrames();
    std::unique_ptr<engine::GraphicsContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    if (!options.screenshot.empty())
    {
        context = engine::GraphicsContext::CreateHeadless(options.width, options.height);
        if (!context)
        {
            base::Log::Error("Sinkhaven: no headless graphics context for --screenshot");
            return CommandLine::EXIT_SCREENSHOT_FAILED;
        }
        renderer = std::make_unique<engine::Renderer>(*context);
    }
    else
    {
        engine::Device::SetScreenSize(options.width, options.height);
    }

    game::GameSession::Options sessionOptions = SessionOptions(options);
    sessionOptions.drawsUi = false; // headless frames are not drawn; a screenshot builds its own lists
    game::GameSession session(sessionOptions);
    if (const int refused = Start(session); refused >= 0)
        return refused;
    StartDevPanels(options);
    engine::World& world = session.GetWorld();

    using Clock = std::chrono::steady_clock;
    engine::FrameTimeHistogram frameMs;
    Clock::time_point frameBegin;
    std::int64_t frame = 0;
    bool shot = false;
    bool shotFailed = false;
    bool gameFailed = false;
    bool eventsLost = false;
    const auto takeShot = [&] {
        engine::UiSystem::Of(world).BuildDrawLists(); // a headless run fills them only for the shot
        engine::UiSystem::Of(world).SubmitTo(*renderer);
        shotFailed = !engine::Screenshot::RenderAndSave(*renderer, world, options.screenshot);
        shot = true;
    };
    engine::Application::Hooks hooks;
    hooks.beforeFrame = [&] {
        frameBegin = Clock::now();
        StopSignals::QuitOnSignal();
        engine::Input::BeginFrame();
        session.BeforeFrame();
    };
    KorvelDevTools::DevCornerPress corner;
    hooks.afterFrame = [&] {
        WatchCornerPress(corner, world);
        frameMs.Add(std::chrono::duration<double, std::milli>(Clock::now() - frameBegin).count());
        ++frame;
        if (frame == 1 && !session.GameError().empty())
        {
            gameFailed = true;
            engine::Application::RequestQuit();
        }
        if (!eventsLost && EventsLost(session))
        {
            eventsLost = true;
            engine::Application::RequestQuit();
        }
        if (renderer && !shot && options.at >= 0.0 && world.GetGameTime() + 0.5 / options.fps >= options.at)
            takeShot();
    };
    const auto wallBegin = Clock::now();
    engine::Application::RunFixed(world, frames, options.fps, hooks);
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallBegin).count();
    if (renderer && !shot && !gameFailed && !eventsLost)
        takeShot();
    session.Quit();
    KorvelDevTools::DevPanels::Shutdown(); // before the session's layers, whose services it uses
    const bool statsLost = options.stats && !PrintStats(frameMs, world.GetGameTime(), wallSeconds);
    return Outcome(session, eventsLost || statsLost, gameFailed, shotFailed);
}

int RunWindow(const CommandLine& options)
{
    std::unique_ptr<engine::GraphicsContext> context =
        engine::GraphicsContext::CreateWindow("Sinkhaven", options.width, options.height);
    if (!context)
    {
        base::Log::Error("Sinkhaven: no window can be opened here; run with --headless");
        return CommandLine::EXIT_BAD_INPUT;
    }
    engine::Renderer renderer(*context);
    game::GameSession session(SessionOptions(options));
    if (const int refused = Start(session); refused >= 0)
        return refused;
    StartDevPanels(options);
    engine::World& world = session.GetWorld();
    std::int64_t frame = 0;
    bool gameFailed = false;
    bool eventsLost = false;
    engine::Application::Hooks hooks;
    hooks.beforeFrame = [&] {
        StopSignals::QuitOnSignal();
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
    KorvelDevTools::DevCornerPress corner;
    hooks.afterFrame = [&] {
        WatchCornerPress(corner, world);
        if (++frame == 1 && !session.GameError().empty())
        {
            gameFailed = true;
            engine::Application::RequestQuit();
        }
        if (!eventsLost && EventsLost(session))
        {
            eventsLost = true;
            engine::Application::RequestQuit();
        }
        engine::UiSystem::Of(world).SubmitTo(renderer);
        renderer.RenderFrame(&world);
        context->Present();
    };
    if (options.frames > 0)
        engine::Application::RunFixed(world, options.frames, options.fps, hooks);
    else
        engine::Application::RunRealtime(world, options.fps, hooks);
    session.Quit();
    KorvelDevTools::DevPanels::Shutdown(); // before the session's layers, whose services it uses
    return Outcome(session, eventsLost, gameFailed, false);
}
} // namespace

int main(int argc, char** argv)
{
    const StandardStreams streams = StandardStreams::Secure();
    StopSignals::Install();
    CommandLine options;
    if (const int refused = options.Parse(argc, argv); refused >= 0)
        return refused;
    if (const int refused = streams.Refuse(options); refused >= 0)
        return refused;
    // Before anything is read from the save folder: a second game on it would overwrite this one's save.
    SaveFolderLock folderLock;
    if (!folderLock.Acquire(options.saveDir.empty() ? engine::Paths::PersistentDataPath() : options.saveDir))
        return SaveFolderLock::EXIT_FOLDER_IN_USE;
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
