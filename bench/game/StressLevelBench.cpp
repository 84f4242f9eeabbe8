// Levels of thousands of props, the whole game headless as `sinkhaven --headless` runs it, on the stress
// data folders that tools/levelgen.py writes (levels of 400, 1,600 and 6,400 props on a ground that grows
// with them). No renderer. What a player would feel as a hitch is the slowest frame, so every figure is
// a frame time: the median, p95, p99 and maximum frame over a 120 s autoplay, and the longest frame of the
// level's set-up, of a retry and of the move to the next level. A frame's time is wall-clock time: a
// frame that waits for the disk or a socket is slow for the player however little CPU it uses. The save
// folder lies on the real disk, on tmpfs, or on the disk with every sync made 20 ms slower (the file
// layer's hook), which shows that no frame waits for a sync. Every folder is removed after its run.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/core/Device.h"
#include "base/FileWriter.h"
#include "base/Log.h"
#include "gamekit/ui/LoadingScreen.h"
#include "game/flow/GameController.h"
#include "game/session/GameSession.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/hole/PropBehavior.h"

namespace
{
constexpr double FRAME = 1.0 / 60.0;

std::string StressData(int64_t props)
{
    return std::string(SINKHAVEN_STRESS_DIR) + "/props_" + std::to_string(props);
}

// Where a run keeps its save: the real disk, tmpfs, or the disk with slow syncs.
enum SaveMedium : int64_t
{
    DISK = 0,
    TMPFS = 1,
    SLOW_SYNC_DISK = 2,
};

/// A fresh save folder for one run, removed with everything in it when the run ends.
struct SaveFolder
{
    std::filesystem::path path;

    explicit SaveFolder(int64_t props, int64_t medium = DISK)
    {
        const std::filesystem::path root = medium == TMPFS && std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::path("/var/tmp");
        path = root / ("sinkhaven-stress-" + std::to_string(::getpid())) / std::to_string(props);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        base::FileWriter::Instance().SetSyncDelay(
            std::chrono::milliseconds(medium == SLOW_SYNC_DISK ? 20 : 0));
    }
    ~SaveFolder()
    {
        base::FileWriter::Instance().Flush();
        base::FileWriter::Instance().SetSyncDelay(std::chrono::microseconds(0));
        std::error_code error;
        std::filesystem::remove_all(path.parent_path(), error);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
};

std::unique_ptr<game::GameSession> StartSession(int64_t props, bool autoplay, const SaveFolder& save)
{
    base::Log::SetMinimumLevel(base::LogLevel::Error);
    engine::Device::SetScreenSize(720, 1280);
    game::GameSession::Options options;
    options.dataDir = StressData(props);
    options.saveDir = save.path.string();
    options.autoplay = autoplay;
    options.drawsUi = false;
    options.keepEvents = true;
    options.sdkPlatform = "KVDesktopSimulation"; // the quiet stand-in: no alerts over the game
    auto session = std::make_unique<game::GameSession>(options);
    if (!session->Start())
    {
        return nullptr;
    }
    return session;
}

/// Frame times of a run, in seconds.
struct Frames
{
    std::vector<double> seconds;

    double Run(game::GameSession& session)
    {
        const auto begin = std::chrono::steady_clock::now();
        session.Frame(FRAME);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        seconds.push_back(elapsed);
        return elapsed;
    }
    double Max() const { return seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end()); }
    double At(double q) const
    {
        if (seconds.empty())
        {
            return 0.0;
        }
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    }
    double Total() const
    {
        double total = 0.0;
        for (double s : seconds)
        {
            total += s;
        }
        return total;
    }
};

bool LevelReady()
{
    return game::LevelController::LevelBehavior != nullptr && game::LevelController::State() == game::LevelState::Menu &&
           !game::LevelController::LevelBehavior->prop.empty() && game::LevelController::LevelBehavior->IsBuilt() &&
           !gamekit::LoadingScreen::IsShown();
}

/// Frames from a fresh start until the level stands in the menu with the loading screen gone.
bool RunSetUp(game::GameSession& session, Frames& frames)
{
    for (int i = 0; i < 600; ++i)
    {
        frames.Run(session);
        if (LevelReady())
        {
            return true;
        }
    }
    return false;
}

void RunSeconds(game::GameSession& session, Frames& frames, double seconds)
{
    const int count = static_cast<int>(seconds / FRAME + 0.5);
    for (int i = 0; i < count; ++i)
    {
        frames.Run(session);
    }
}

void Report(benchmark::State& state, const Frames& frames)
{
    state.counters["median_ms"] = frames.At(0.5) * 1e3;
    state.counters["p95_ms"] = frames.At(0.95) * 1e3;
    state.counters["p99_ms"] = frames.At(0.99) * 1e3;
    state.counters["max_ms"] = frames.Max() * 1e3;
    state.counters["props"] = static_cast<double>(state.range(0));
}

// Two minutes of the autoplayer from a fresh install: set-up, menus, play, revives, finishes, retries,
// and the saves they make (one a second at most, and at each purchase and level end). The second argument
// is where the save lies (SaveMedium).
void StressAutoplay(benchmark::State& state)
{
    for (auto _ : state)
    {
        SaveFolder save(state.range(0), state.range(1));
        auto session = StartSession(state.range(0), true, save);
        if (!session)
        {
            state.SkipWithError("the game did not start");
            return;
        }
        Frames frames;
        RunSeconds(*session, frames, 120.0);
        state.SetIterationTime(frames.Total());
        Report(state, frames);
        state.counters["attempts"] = static_cast<double>(session->GetEventLog()->Count("play_started"));
        state.counters["levels_won"] = session->GetAutoPlayer()->LevelsWon();
    }
}
BENCHMARK(StressAutoplay)
    ->ArgNames({"props", "save"})
    ->ArgsProduct({{400, 1600, 6400}, {DISK, TMPFS, SLOW_SYNC_DISK}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first level of a run: from the first frame until the level stands in the menu.
void StressSetUp(benchmark::State& state)
{
    for (auto _ : state)
    {
        SaveFolder save(state.range(0));
        auto session = StartSession(state.range(0), false, save);
        if (!session)
        {
            state.SkipWithError("the game did not start");
            return;
        }
        Frames frames;
        if (!RunSetUp(*session, frames))
        {
            state.SkipWithError("the level never stood ready");
            return;
        }
        state.SetIterationTime(frames.Max());
        state.counters["max_ms"] = frames.Max() * 1e3;
        state.counters["total_ms"] = frames.Total() * 1e3;
        // The frames behind the loading screen that are over 8 ms: the level files read one a frame.
        state.counters["frames_over_8ms"] = static_cast<double>(
            std::count_if(frames.seconds.begin(), frames.seconds.end(), [](double s) { return s > 0.008; }));
        state.counters["frames"] = static_cast<double>(frames.seconds.size());
        state.counters["props"] = static_cast<double>(state.range(0));
    }
}
BENCHMARK(StressSetUp)->Arg(400)->Arg(1600)->Arg(6400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times a level change from the menu, `change` each iteration, and the `seconds` after it.
void StressLevelChange(benchmark::State& state, void (*change)(), double seconds)
{
    SaveFolder save(state.range(0));
    auto session = StartSession(state.range(0), false, save);
    Frames setUp;
    if (!session || !RunSetUp(*session, setUp))
    {
        state.SkipWithError("the game did not start");
        return;
    }
    Frames all;
    for (auto _ : state)
    {
        Frames frames;
        change();
        RunSeconds(*session, frames, seconds);
        state.SetIterationTime(frames.Max());
        all.seconds.insert(all.seconds.end(), frames.seconds.begin(), frames.seconds.end());
    }
    state.counters["max_ms"] = all.Max() * 1e3;
    state.counters["median_ms"] = all.At(0.5) * 1e3;
    state.counters["props"] = static_cast<double>(state.range(0));
}

// A retry from the menu: every prop shrinks away and comes back in place; the second after it.
void StressRetry(benchmark::State& state) { StressLevelChange(state, [] { game::LevelController::ReplayLevel(); }, 1.0); }
BENCHMARK(StressRetry)->Arg(400)->Arg(1600)->Arg(6400)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// The next level from the menu: the old props shrink away and go, the new ones are made and pop in.
void StressNextLevel(benchmark::State& state)
{
    StressLevelChange(state, [] { game::GameController::NextLevel(); }, 1.5);
}
BENCHMARK(StressNextLevel)->Arg(400)->Arg(1600)->Arg(6400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Into play from the menu: the first touch of the joystick.
bool StartPlay(game::GameSession& session, Frames& frames)
{
    for (int i = 0; i < 120 && game::LevelController::State() != game::LevelState::Playing; ++i)
    {
        session.GetInput().HoldJoystick(glm::vec2(0.0f));
        frames.Run(session);
    }
    session.GetInput().ReleaseJoystick();
    frames.Run(session);
    return game::LevelController::State() == game::LevelState::Playing;
}

// An attempt lost with every prop left: they all shrink away (30 a frame), the finish comes in empty.
void StressLoseFinish(benchmark::State& state)
{
    for (auto _ : state)
    {
        SaveFolder save(state.range(0));
        auto session = StartSession(state.range(0), false, save);
        Frames setUp;
        if (!session || !RunSetUp(*session, setUp) || !StartPlay(*session, setUp))
        {
            state.SkipWithError("the game did not start");
            return;
        }
        Frames frames;
        game::LevelController::ReviveFailed();
        RunSeconds(*session, frames, 8.0);
        state.SetIterationTime(frames.Max());
        state.counters["max_ms"] = frames.Max() * 1e3;
        state.counters["median_ms"] = frames.At(0.5) * 1e3;
        state.counters["props"] = static_cast<double>(state.range(0));
    }
}
BENCHMARK(StressLoseFinish)->Arg(400)->Arg(1600)->Arg(6400)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A win with every prop swallowed: the finish gathers them all (30 a frame) and serves them.
void StressWinFinish(benchmark::State& state)
{
    for (auto _ : state)
    {
        SaveFolder save(state.range(0));
        auto session = StartSession(state.range(0), false, save);
        Frames setUp;
        if (!session || !RunSetUp(*session, setUp) || !StartPlay(*session, setUp))
        {
            state.SkipWithError("the game did not start");
            return;
        }
        // A quick eater: twenty props a frame until none is left; then the win, the finish and its serving.
        game::LevelBehavior& level = *game::LevelController::LevelBehavior;
        Frames frames;
        for (std::size_t i = 0; i < level.prop.size(); ++i)
        {
            level.OnPropEaten(*level.prop[i]);
            level.prop[i]->GetSceneObject().SetActive(false);
            if (i % 20 == 19)
            {
                frames.Run(*session);
            }
        }
        RunSeconds(*session, frames, 12.0);
        state.SetIterationTime(frames.Max());
        state.counters["max_ms"] = frames.Max() * 1e3;
        state.counters["median_ms"] = frames.At(0.5) * 1e3;
        state.counters["won"] = game::LevelController::State() != game::LevelState::Playing;
        state.counters["props"] = static_cast<double>(state.range(0));
    }
}
BENCHMARK(StressWinFinish)->Arg(400)->Arg(1600)->Arg(6400)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
