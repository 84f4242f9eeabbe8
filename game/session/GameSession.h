#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/flow/ShadowSetting.h"
#include "game/session/AutoPlayer.h"
#include "game/session/GameEventLog.h"
#include "game/session/GameInput.h"
#include "game/session/PlayScript.h"
#include "game/ground/PlaygroundPilot.h"

namespace game
{

/// One run of the game in a world of its own: the data and save folders, the seed, the game's scene,
/// and what plays it — nobody (a window's player), a timed input script, or the autoplayer — with the
/// event log listening. The executable and the tests run the game through this, so a test's run is the
/// same run as `sinkhaven --headless`.
///
/// The session owns the process-wide services while it runs: when it ends (after its world) every layer
/// shuts down in a fixed order (GameServices::ShutdownAllLayers), so a second session in the same
/// process replays the first exactly.
///
///     GameSession session({.saveDir = dir, .autoplay = true, .keepEvents = true});
///     if (!session.Start()) ...;
///     for (int i = 0; i < 3600; ++i) session.Frame(1.0 / 60.0);
class GameSession
{
public:
    struct Options
    {
        /// Authored data folder; empty keeps the current one.
        std::string dataDir;
        /// Folder of everything the game persists; empty keeps the current one.
        std::string saveDir;
        /// Seed of the engine's random generator, and in a headless run of the framework's too.
        std::uint64_t seed = 1;
        /// A run without a window: the framework's generator is seeded from `seed` so that the run
        /// replays; a window run keeps its clock seed.
        bool headless = true;
        /// Where the event log goes ("-" the standard output); empty writes none.
        std::string eventsPath;
        /// Keep the events in memory too (tests read them back).
        bool keepEvents = false;
        /// A timed input script to play; empty plays none.
        std::string scriptPath;
        /// Let the autoplayer play (in the playground, its pilot).
        bool autoplay = false;
        /// The SDK's platform component by its registered name; empty lets the SDK choose (the editor
        /// simulation on desktop). Tests name the quiet "KVDesktopSimulation".
        std::string sdkPlatform;
        /// Headless runs: a frame with server requests in flight waits (on the wall clock) until they
        /// are answered or time out, so game time sees the same answers at the same frames every run.
        /// A window run never waits.
        bool waitForRequests = false;
        /// Whether the frames are drawn (a window, a screenshot on every frame); a run that draws none
        /// builds no user-interface geometry.
        bool drawsUi = true;
        /// The scene to build: GameScene::MAIN, or GameScene::PLAYGROUND.
        std::string scene = "Main";
        /// A shadow mode fixed for the run (the command line's --shadows); none follows the player's
        /// Shadows setting.
        std::optional<engine::ShadowMode> shadows;
    };

    explicit GameSession(Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Sets the folders and the seed, makes the world's services, builds the game's scene and opens the
    /// log and the script. A failure names what is wrong (the run should then stop).
    base::Result<> Start();
    /// The input of the coming frame: the script's steps that are due and the autoplayer's decision;
    /// with waitForRequests, first the answers of the server requests in flight.
    /// Call once before every frame, after Input::BeginFrame (a main loop's "before frame" hook does).
    void BeforeFrame();
    /// One frame of `seconds`: BeforeFrame, the world, then a new input frame (what a caller injects
    /// between two frames reaches the next one).
    void Frame(double seconds);
    /// Runs frames of 1/fps until `gameSeconds` more have passed or the game has stopped.
    void RunFor(double gameSeconds, double fps = 60.0);
    /// The application is quitting: the world hears it (the game saves). BeginQuit, a wait of at most
    /// QUIT_GRACE_SECONDS (headless: REQUEST_WAIT_LIMIT_SECONDS) for what it sent, then EndQuit.
    void Quit();
    /// The quit in steps, for a main loop that must not block (the browser's answers arrive between
    /// its frames): the world hears the quit; then, once a frame, PumpQuitRequests until it says none
    /// are left or the grace is over; then EndQuit.
    void BeginQuit();
    /// Takes in the answers that arrived; the number of requests still in flight.
    std::size_t PumpQuitRequests();
    /// Writes the save and the preferences as the quit left them, and waits for the file writer.
    void EndQuit();

    /// How long a window run's quit waits for the requests it sent.
    static constexpr int QUIT_GRACE_SECONDS = 2;

    /// True when Start failed because the game's scene could not be built from the data.
    bool DataRefused() const { return dataRefused; }
    /// False when the last write of the save or the preferences failed: the progress since then is lost
    /// when the process ends (the executable exits with code 5).
    bool ProgressKept() const;
    /// The first problem that stopped the game itself (refused data), empty while it runs.
    std::string GameError() const;

    engine::World& GetWorld() { return world; }
    GameEventLog* GetEventLog() { return eventLog.get(); }
    AutoPlayer* GetAutoPlayer() { return autoPlayer.get(); }
    GameInput& GetInput() { return input; }

private:
    /// Seconds a headless frame waits at most for the requests in flight.
    static constexpr int REQUEST_WAIT_LIMIT_SECONDS = 120;
    /// Pumps the requests in flight until they end or `limitSeconds` pass: those whose answers change
    /// the game, and with `backgroundToo` the tracking and analytics sends as well (the quit).
    void WaitForRequests(int limitSeconds, bool backgroundToo);
    /// Takes in the answers that arrived and writes the preferences they changed.
    void PumpRequests();

    // Declared first, so it goes last: every layer shuts down once the world and its objects are gone.
    struct LayersShutdown
    {
        LayersShutdown() = default;
        LayersShutdown(const LayersShutdown&) = delete;
        LayersShutdown& operator=(const LayersShutdown&) = delete;
        ~LayersShutdown();
    };

    LayersShutdown layersShutdown;
    Options options;
    engine::World world;
    GameInput input;
    std::unique_ptr<GameEventLog> eventLog;
    std::unique_ptr<PlayScript> script;
    std::unique_ptr<AutoPlayer> autoPlayer;
    std::unique_ptr<PlaygroundPilot> pilot;
    ShadowSetting shadowSetting;
    bool started = false;
    bool dataRefused = false;
};

} // namespace game
