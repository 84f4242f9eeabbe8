// The Sinkhaven page: the same game as the desktop window, in a browser tab. The browser's animation
// frame drives the loop; the page's script (shell.js) has preloaded the data, restored the save folder
// from IndexedDB and fetched the deployment settings before main runs (docs/web.md).
//
// URL parameters: autoplay=1 lets the autoplayer play, seconds=N ends the run after N game seconds
// (then the frame-time stats are printed), seed=N seeds it; the event log goes to the browser console as JSON lines. The page's tests find a
// control's place on the canvas with sinkhaven_ui_point (then tap it with real pointer events).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/FrameTimeHistogram.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameScene.h"
#include "game/session/GameSession.h"
#include "sdk/core/DeploymentSettings.h"

namespace
{
constexpr const char* DATA_DIR = "/data";
constexpr const char* SAVE_DIR = "/save";
constexpr const char* SETTINGS_FILE = "/settings.json";
constexpr double STEP = 1.0 / 60.0;
// An autoplayed run steps as many fixed frames as fit in this much of an animation frame, then draws.
constexpr double AUTOPLAY_BUDGET_MS = 24.0;

EM_JS(double, PageNumber, (const char* name, double fallback), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    const number = value === null ? NaN : Number(value);
    return Number.isFinite(number) ? number : fallback;
});

EM_JS(int, CanvasWidth, (), { return Math.max(16, Math.round(window.innerWidth * (window.devicePixelRatio || 1))); });
EM_JS(int, CanvasHeight, (), { return Math.max(16, Math.round(window.innerHeight * (window.devicePixelRatio || 1))); });
EM_JS(void, SaveFolderChanged, (), { if (Module.sinkhavenSyncSaves) Module.sinkhavenSyncSaves(); });

/// Everything one page's run keeps between animation frames.
struct WebRun
{
    std::unique_ptr<engine::GraphicsContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<game::GameSession> session;
    bool autoplay = false;
    double seconds = 0.0; // 0: no end
    double lastMs = 0.0;
    std::int64_t frames = 0; // steps of the game, several a frame when autoplayed
    double quitSinceMs = -1.0; // when the quit began: its requests get their grace over the next frames
    bool ended = false;
    engine::FrameTimeHistogram frameMs;
    std::string uiPoint; // the last answer of sinkhaven_ui_point
};

void Print(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

bool TimeIsUp(WebRun& run) { return run.seconds > 0.0 && run.session->GetWorld().GetGameTime() + 1e-9 >= run.seconds; }

void OneStep(WebRun& run, double seconds)
{
    engine::Input::BeginFrame();
    const engine::WindowEvents events = engine::SdlEventPump::Pump();
    if (events.resized)
        run.context->Resize(events.width, events.height);
    if (events.focusChanged)
        engine::Application::SetFocus(run.session->GetWorld(), events.focused);
    run.session->BeforeFrame();
    run.session->GetWorld().Tick(seconds);
}

void Draw(WebRun& run)
{
    engine::World& world = run.session->GetWorld();
    engine::UiSystem::Of(world).SubmitTo(*run.renderer);
    run.renderer->RenderFrame(&world);
    run.context->Present();
}

// The page cannot wait inside a frame: the answers of what the quit sent (the archive's last batch)
// arrive between frames, so the quit's grace runs over the frames that follow.
void BeginEnd(WebRun& run)
{
    run.session->BeginQuit();
    run.quitSinceMs = emscripten_get_now();
}

bool QuitWaiting(WebRun& run)
{
    return run.session->PumpQuitRequests() > 0 &&
           emscripten_get_now() - run.quitSinceMs < game::GameSession::QUIT_GRACE_SECONDS * 1000.0;
}

void End(WebRun& run)
{
    run.ended = true;
    run.session->EndQuit();
    if (game::GameEventLog* log = run.session->GetEventLog())
        log->Flush();
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"web\":\"stats\",\"frames\":%lld,\"steps\":%lld,\"p50_ms\":%.3f,\"p90_ms\":%.3f,\"p99_ms\":%.3f,"
                  "\"max_ms\":%.3f}",
                  static_cast<long long>(run.frameMs.Count()), static_cast<long long>(run.frames),
                  run.frameMs.Percentile(0.5), run.frameMs.Percentile(0.9), run.frameMs.Percentile(0.99),
                  run.frameMs.Max());
    Print(line);
    SaveFolderChanged();
    Print("{\"web\":\"ended\"}");
    emscripten_cancel_main_loop();
}

void Frame(void* user)
{
    WebRun& run = *static_cast<WebRun*>(user);
    if (run.ended)
        return;
    if (run.quitSinceMs >= 0.0)
    {
        if (!QuitWaiting(run))
            End(run);
        return;
    }
    const double begin = emscripten_get_now();
    if (run.autoplay)
    {
        // Fixed steps, as many as fit: the run replays by its seed whatever the browser's frame rate.
        do
        {
            OneStep(run, STEP);
            ++run.frames;
        } while (emscripten_get_now() - begin < AUTOPLAY_BUDGET_MS && !TimeIsUp(run));
    }
    else
    {
        const double elapsed = run.lastMs > 0.0 ? (begin - run.lastMs) / 1000.0 : STEP;
        OneStep(run, elapsed > 0.25 ? 0.25 : elapsed);
        ++run.frames;
    }
    run.lastMs = begin;
    Draw(run);
    run.frameMs.Add(emscripten_get_now() - begin);
    if (run.frameMs.Count() == 1)
    {
        // Milliseconds since the page's navigation began.
        Print("{\"web\":\"first_frame\",\"ms\":" + std::to_string(static_cast<long long>(emscripten_get_now())) + "}");
    }
    if (run.frameMs.Count() % 60 == 0)
        SaveFolderChanged();
    if (!run.session->GameError().empty())
    {
        base::Log::Error("Sinkhaven: the game could not start: " + run.session->GameError());
        BeginEnd(run);
        return;
    }
    if (TimeIsUp(run))
        BeginEnd(run);
}

WebRun* gRun = nullptr; // the page's one run, for the page's queries

// The page is leaving or hidden: keep what the game has so far.
EM_BOOL OnHidden(int, const EmscriptenVisibilityChangeEvent* event, void* user)
{
    auto& run = *static_cast<WebRun*>(user);
    if (event->hidden && !run.ended)
    {
        engine::Application::SetPaused(run.session->GetWorld(), true);
        SaveFolderChanged();
    }
    else if (!event->hidden && !run.ended)
    {
        engine::Application::SetPaused(run.session->GetWorld(), false);
    }
    return EM_FALSE;
}
} // namespace

/// The centre of an active control, in CSS pixels of the canvas ("x,y"), or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sinkhaven_ui_point(const char* path)
{
    if (gRun == nullptr || gRun->ended)
        return "";
    std::string& answer = gRun->uiPoint; // read by the caller at once, before the next call
    answer.clear();
    engine::World& world = gRun->session->GetWorld();
    const engine::SceneObject* object = world.FindObject(path);
    const engine::UiRect* rect = object != nullptr ? object->GetComponent<engine::UiRect>() : nullptr;
    if (rect == nullptr || !object->IsActiveInHierarchy())
        return answer.c_str();
    const glm::vec2 centre = engine::UiSystem::Of(world).GetScreenCenter(*rect);
    const double ratio = emscripten_get_device_pixel_ratio();
    answer = std::to_string(centre.x / ratio) + "," + std::to_string(centre.y / ratio);
    return answer.c_str();
}

int main()
{
    auto* run = new WebRun(); // lives as long as the page
    gRun = run;
    if (base::Files::Exists(SETTINGS_FILE))
        if (const std::string error = KorvelSDK::DeploymentSettings::ApplyFile(SETTINGS_FILE); !error.empty())
            base::Log::Error("Sinkhaven: deployment settings " + error + "; the game plays without a server");
    run->autoplay = PageNumber("autoplay", 0.0) != 0.0;
    run->seconds = PageNumber("seconds", 0.0);
    run->context = engine::GraphicsContext::CreateWindow("Sinkhaven", CanvasWidth(), CanvasHeight());
    if (!run->context)
    {
        base::Log::Error("Sinkhaven: this browser gives no WebGL 2 context");
        return 1;
    }
    run->renderer = std::make_unique<engine::Renderer>(*run->context);

    game::GameSession::Options options;
    options.dataDir = DATA_DIR;
    options.saveDir = SAVE_DIR;
    options.seed = static_cast<std::uint64_t>(PageNumber("seed", 1.0));
    options.headless = run->autoplay; // an autoplayed page replays by its seed, as a headless run does
    options.autoplay = run->autoplay;
    options.eventsPath = "-";
    options.scene = game::GameScene::MAIN;
    run->session = std::make_unique<game::GameSession>(options);
    if (const base::Result<> started = run->session->Start(); !started)
    {
        base::Log::Error("Sinkhaven: " + started.error);
        return 1;
    }
    emscripten_set_visibilitychange_callback(run, EM_FALSE, &OnHidden);
    emscripten_set_main_loop_arg(&Frame, run, 0, false);
    return 0;
}
