// What the game keeps per level played: the shipped game headless moves from level to level 500 times
// (each one made, shown in the menu, then replaced by the next) and reports the heap in use (malloc's own
// count) and the resident set after the first 10 levels and after the 500 that follow. A game that keeps
// nothing per level shows no growth; the goal is under 64 KB for the 500.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/session/GameSession.h"
#include "gamekit/ui/LoadingScreen.h"

namespace
{
constexpr double FRAME = 1.0 / 60.0;

double HeapInUse() { return static_cast<double>(::mallinfo2().uordblks); }

double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

bool LevelReady()
{
    return game::LevelController::LevelBehavior != nullptr && game::LevelController::State() == game::LevelState::Menu &&
           game::LevelController::LevelBehavior->IsBuilt() && !gamekit::LoadingScreen::IsShown();
}

// Frames until the level numbered `levelId` stands ready in the menu (any level when negative).
bool RunUntilReady(game::GameSession& session, int levelId = -1)
{
    for (int i = 0; i < 1200; ++i)
    {
        session.Frame(FRAME);
        if (LevelReady() && (levelId < 0 || game::GameController::LevelId() == levelId))
            return true;
    }
    return false;
}

// Moves on `count` levels from the menu, each until it stands ready.
bool PlayLevels(game::GameSession& session, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const int next = game::GameController::LevelId() + 1;
        game::GameController::NextLevel();
        if (!RunUntilReady(session, next))
            return false;
        // The old level's props shrink away and go meanwhile, the new ones pop in.
        for (int frame = 0; frame < 90; ++frame)
            session.Frame(FRAME);
    }
    return true;
}

void HeapOverLevels(benchmark::State& state)
{
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("sinkhaven-levels-" + std::to_string(::getpid()));
    for (auto _ : state)
    {
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Device::SetScreenSize(720, 1280);
        game::GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = save.string();
        options.drawsUi = false;
        options.sdkPlatform = "KVDesktopSimulation";
        auto session = std::make_unique<game::GameSession>(options);
        std::string error;
        if (!session->Start(error) || !RunUntilReady(*session) || !PlayLevels(*session, 10))
        {
            state.SkipWithError(("the game did not start " + error).c_str());
            break;
        }
        ::malloc_trim(0);
        const double heapBefore = HeapInUse();
        const double residentBefore = ResidentBytes();
        const int levels = static_cast<int>(state.range(0));
        if (!PlayLevels(*session, levels))
        {
            state.SkipWithError("a level never stood ready");
            break;
        }
        ::malloc_trim(0);
        state.counters["heap_before_kb"] = heapBefore / 1024.0;
        state.counters["heap_growth_kb"] = (HeapInUse() - heapBefore) / 1024.0;
        state.counters["heap_growth_b_per_level"] = (HeapInUse() - heapBefore) / levels;
        state.counters["rss_growth_kb"] = (ResidentBytes() - residentBefore) / 1024.0;
        state.counters["levels"] = levels;
        session.reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(save, ignored);
}
BENCHMARK(HeapOverLevels)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same over levels won by the autoplayer: play, finish, serving, claim, upgrades, the next level.
void HeapOverLevelsPlayed(benchmark::State& state)
{
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("sinkhaven-played-" + std::to_string(::getpid()));
    for (auto _ : state)
    {
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Device::SetScreenSize(720, 1280);
        game::GameSession::Options options;
        options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
        options.saveDir = save.string();
        options.drawsUi = false;
        options.autoplay = true;
        options.sdkPlatform = "KVDesktopSimulation";
        auto session = std::make_unique<game::GameSession>(options);
        std::string error;
        if (!session->Start(error))
        {
            state.SkipWithError("the game did not start");
            break;
        }
        const auto playUntilWon = [&](int won) {
            for (long frame = 0; frame < 60L * 60 * 60 * 12 && session->GetAutoPlayer()->LevelsWon() < won; ++frame)
                session->Frame(FRAME);
            return session->GetAutoPlayer()->LevelsWon() >= won;
        };
        const int levels = static_cast<int>(state.range(0));
        if (!playUntilWon(10))
        {
            state.SkipWithError("the autoplayer won no level");
            break;
        }
        ::malloc_trim(0);
        const double heapBefore = HeapInUse();
        const double residentBefore = ResidentBytes();
        const double gameBefore = session->GetWorld().GetGameTime();
        const bool won = playUntilWon(10 + levels);
        ::malloc_trim(0);
        state.counters["heap_before_kb"] = heapBefore / 1024.0;
        state.counters["heap_growth_kb"] = (HeapInUse() - heapBefore) / 1024.0;
        state.counters["rss_growth_kb"] = (ResidentBytes() - residentBefore) / 1024.0;
        state.counters["game_hours"] = (session->GetWorld().GetGameTime() - gameBefore) / 3600.0;
        state.counters["levels_won"] = session->GetAutoPlayer()->LevelsWon() - 10;
        state.counters["all_won"] = won ? 1 : 0;
        session.reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(save, ignored);
}
BENCHMARK(HeapOverLevelsPlayed)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
