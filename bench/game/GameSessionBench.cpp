// The whole game headless, as `sinkhaven --headless --autoplay` runs it: the flow, the user interface
// and its layout, tweens, the hole, the props under physics and the ground, played by the autoplayer.
// No renderer. Two figures: how many game seconds one wall second plays (the real-time factor), and the
// time of one frame of play on the largest level.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/Device.h"
#include "game/flow/LevelController.h"
#include "game/session/GameSession.h"

namespace
{
constexpr double FRAME = 1.0 / 60.0;

// A save folder of its own, optionally starting at a given level.
std::string FreshSave(const char* name, int levelId)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("sinkhaven-bench-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    if (levelId > 0)
    {
        base::Files::WriteAtomic((path / "save.json").string(),
                                   "{\"version\": 1, \"saves\": {\"Level Id\": {\"value\": " +
                                       std::to_string(levelId) + "}}}");
    }
    return path.string();
}

std::unique_ptr<game::GameSession> StartAutoplay(const char* name, int levelId)
{
    base::Log::SetMinimumLevel(base::LogLevel::Error);
    engine::Device::SetScreenSize(720, 1280);
    game::GameSession::Options options;
    options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
    options.saveDir = FreshSave(name, levelId);
    options.autoplay = true;
    auto session = std::make_unique<game::GameSession>(options);
    if (!session->Start())
    {
        return nullptr;
    }
    return session;
}

// Game seconds per wall second over whole attempts: menus, play, revives, finishes, claims, upgrades.
void AutoplayRealTimeFactor(benchmark::State& state)
{
    auto session = StartAutoplay("autoplay", 0);
    if (!session)
    {
        state.SkipWithError("the game did not start");
        return;
    }
    const double seconds = 120.0;
    double wall = 0.0;
    double played = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        session->RunFor(seconds);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        wall += elapsed;
        played += seconds;
    }
    state.counters["real_time_factor"] = wall > 0.0 ? played / wall : 0.0;
    state.counters["levels_won"] = session->GetAutoPlayer()->LevelsWon();
}
BENCHMARK(AutoplayRealTimeFactor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// One frame of play on the largest level (400 placements), the autoplayer steering.
void LargestLevelFrame(benchmark::State& state)
{
    auto session = StartAutoplay("largest", 11);
    if (!session)
    {
        state.SkipWithError("the game did not start");
        return;
    }
    // Into play first: the loading screen, the menu and the first touch.
    for (int i = 0; i < 120 && game::LevelController::State() != game::LevelState::Playing; ++i)
    {
        session->Frame(FRAME);
    }
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        session->Frame(FRAME);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        frames.push_back(elapsed);
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double q) { return frames[static_cast<std::size_t>(q * static_cast<double>(frames.size() - 1))]; };
    state.counters["median_ms"] = at(0.5) * 1e3;
    state.counters["p95_ms"] = at(0.95) * 1e3;
    state.counters["max_ms"] = frames.back() * 1e3;
    state.counters["props"] = static_cast<double>(game::LevelController::LevelData->props.size());
}
BENCHMARK(LargestLevelFrame)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);
} // namespace
