#include "game/session/GameSession.h"

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "base/Log.h"
#include "framework/core/http/HttpManager.h"
#include "base/FileWriter.h"
#include "base/Files.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/utility/Random.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/tween/TweenSystem.h"
#include "sdk/core/KVSDKManager.h"
#include "game/flow/GameComponents.h"
#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelDatabasePreload.h"
#include "game/session/GameServices.h"

namespace game
{

GameSession::LayersShutdown::~LayersShutdown() { GameServices::ShutdownAllLayers(); }

GameSession::GameSession(Options runOptions) : options(std::move(runOptions)), input(world) {}

GameSession::~GameSession()
{
    eventLog.reset();
    // The SDK's services, like every layer's, belong to this run: LayersShutdown ends them once the
    // world is gone, and the next session starts them afresh.
}

base::Result<> GameSession::Start()
{
    if (!options.dataDir.empty())
    {
        engine::Paths::SetDataPath(options.dataDir);
    }
    if (!options.saveDir.empty())
    {
        engine::Paths::SetPersistentDataPath(options.saveDir);
    }
    // The level files are read on a thread of their own while the rest starts and the scene is built;
    // the first frame takes them (game/flow/LevelDatabasePreload.h).
    if (options.scene == GameScene::MAIN)
        LevelDatabasePreload::Begin(LevelController::LOAD_BUDGET);
    // A run killed in the middle of a write left its temporary beside the file it was replacing.
    base::Files::RemoveStaleTemporaries(engine::Paths::PersistentDataPath());
    // An earlier run in this process (tests run several) left nothing behind: every layer shut down
    // when it ended (LayersShutdown). The preferences are this run's save folder's.
    engine::Preferences::Reload();
    KorvelSDK::KVSDKManager::Instance().SetPlatformComponent(options.sdkPlatform);
    engine::Random::Global().SetSeed(options.seed);
    shadowSetting.Start(options.shadows); // after the preferences are read: the setting is one of them
    // Replay needs every generator seeded; the framework's takes the low 32 bits of the run's seed.
    if (options.headless)
        KorvelFramework::Utility::Random::SetSeed(static_cast<std::uint32_t>(options.seed));

    if (!options.eventsPath.empty())
    {
        eventLog = GameEventLog::Open(options.eventsPath, options.keepEvents);
        if (!eventLog)
        {
            return base::Result<>::Failure("the event log " + options.eventsPath + " cannot be written");
        }
    }
    else if (options.keepEvents)
    {
        eventLog = std::make_unique<GameEventLog>(nullptr, true);
    }
    if (!options.scriptPath.empty())
    {
        script = std::make_unique<PlayScript>();
        if (base::Result<> loaded = script->Load(options.scriptPath); !loaded)
        {
            return loaded;
        }
    }
    if (options.autoplay && options.scene == GameScene::PLAYGROUND)
    {
        pilot = std::make_unique<PlaygroundPilot>(input);
    }
    else if (options.autoplay)
    {
        autoPlayer = std::make_unique<AutoPlayer>(input);
    }

    RegisterGameComponents();
    world.AddSystem(std::make_unique<engine::PhysicsWorld>(world));
    engine::UiSystem::Of(world).SetDrawsEachFrame(options.drawsUi);
    gamekit::TweenSystem::Install(&world);
    GameScene::Register(world);
    if (!GameScene::Build(options.scene))
    {
        dataRefused = true;
        return base::Result<>::Failure("the scene \"" + options.scene + "\" could not be built (see the log)");
    }
    engine::Input::BeginFrame();
    started = true;
    return base::Result<>::Success();
}

void GameSession::WaitForRequests(int limitSeconds, bool backgroundToo)
{
    KorvelFramework::HttpManager& http = KorvelFramework::HttpManager::Instance();
    const auto waiting = [&] { return backgroundToo ? http.InFlightCount() : http.AwaitedCount(); };
    if (waiting() == 0)
    {
        return;
    }
    // Every request ends by its own time-out; the bound only guards against a transport that hangs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (waiting() > 0 && std::chrono::steady_clock::now() < giveUp)
    {
        PumpRequests();
        if (waiting() > 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (waiting() > 0)
    {
        base::Log::Warning("GameSession: server requests still unanswered after " +
                             std::to_string(limitSeconds) + " s; the run goes on without them");
    }
}

void GameSession::BeforeFrame()
{
    if (options.waitForRequests)
    {
        // Only for answers that change the game (login, configuration, archives, payments, redeem):
        // tracking and analytics sends go on beside the frames.
        WaitForRequests(REQUEST_WAIT_LIMIT_SECONDS, false);
    }
    const double now = world.GetGameTime();
    if (script)
    {
        script->Play(now, input);
    }
    if (autoPlayer)
    {
        autoPlayer->Update(now);
    }
    if (pilot)
    {
        pilot->Update(now);
    }
}

void GameSession::Frame(double seconds)
{
    BeforeFrame();
    world.Tick(seconds);
    // The next frame's input starts now, so what a caller injects between two frames reaches the next.
    engine::Input::BeginFrame();
}

void GameSession::RunFor(double gameSeconds, double fps)
{
    const double end = world.GetGameTime() + gameSeconds - 0.5 / fps;
    while (world.GetGameTime() < end && !engine::Application::IsQuitRequested())
    {
        Frame(1.0 / fps);
    }
}

void GameSession::Quit()
{
    if (!started)
        return;
    BeginQuit();
    // What the quit sent (the archive's last batch, the tracking queue) gets its answer before the
    // process ends: a headless run waits as it does every frame, a window run gives it a short grace.
    // An upload left unanswered stays in the archive's pool for the next start.
    WaitForRequests(options.waitForRequests ? REQUEST_WAIT_LIMIT_SECONDS : QUIT_GRACE_SECONDS, true);
    EndQuit();
}

void GameSession::BeginQuit()
{
    if (started)
        world.SendApplicationQuit();
}

std::size_t GameSession::PumpQuitRequests()
{
    PumpRequests();
    return KorvelFramework::HttpManager::Instance().InFlightCount();
}

void GameSession::EndQuit()
{
    if (!started)
        return;
    gamekit::SaveController::Save();
    engine::Preferences::Save();
    base::FileWriter::Instance().Flush();
}

void GameSession::PumpRequests()
{
    KorvelFramework::HttpManager::Instance().Update();
    // The preferences' quarter-second flush does not wait for the frame (an answer just stored may be
    // all that a kill would otherwise take).
    engine::Preferences::FlushIfChanged();
}

bool GameSession::ProgressKept() const
{
    return !gamekit::SaveController::WriteFailing() && !engine::Preferences::WriteFailing();
}

std::string GameSession::GameError() const
{
    return GameController::StartupError();
}

} // namespace game
