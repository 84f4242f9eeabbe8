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

#include "base/Log.h"
#include "engine/core/Device.h"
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

/// A fresh save folder, removed with everything in it when the run ends.
struct SaveFolder
{
    std::filesystem::path path;

    explicit SaveFolder(const char* name)
        : path(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~SaveFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
};

std::unique_ptr<game::GameSession> StartSession(const SaveFolder& save, bool autoplay)
{
    base::Log::SetMinimumLevel(base::LogLevel::Error);
    engine::Device::SetScreenSize(720, 1280);
    game::GameSession::Options options;
    options.dataDir = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
    options.saveDir = save.path.string();
    options.drawsUi = false;
    options.autoplay = autoplay;
    options.sdkPlatform = "KVDesktopSimulation";
    auto session = std::make_unique<game::GameSession>(options);
    if (!session->Start())
        return nullptr;
    return session;
}

/// The heap and resident set at the start of the measured stretch; Report tells the growth since.
struct MemoryMark
{
    double heap = 0.0;
    double resident = 0.0;

    static MemoryMark Now()
    {
        ::malloc_trim(0);
        return {HeapInUse(), ResidentBytes()};
    }
    void Report(benchmark::State& state, int levels) const
    {
        const MemoryMark end = Now();
        state.counters["heap_before_kb"] = heap / 1024.0;
        state.counters["heap_growth_kb"] = (end.heap - heap) / 1024.0;
        state.counters["heap_growth_b_per_level"] = (end.heap - heap) / levels;
        state.counters["rss_growth_kb"] = (end.resident - resident) / 1024.0;
        state.counters["levels"] = levels;
    }
};

// Level after level from the menu, 10 first to fill what is made once.
void HeapOverLevels(benchmark::State& state)
{
    for (auto _ : state)
    {
        const SaveFolder save("sinkhaven-levels");
        auto session = StartSession(save, false);
        if (!session || !RunUntilReady(*session) || !PlayLevels(*session, 10))
        {
            state.SkipWithError("the game did not start");
            break;
        }
        const MemoryMark mark = MemoryMark::Now();
        const int levels = static_cast<int>(state.range(0));
        if (!PlayLevels(*session, levels))
        {
            state.SkipWithError("a level never stood ready");
            break;
        }
        mark.Report(state, levels);
    }
}
BENCHMARK(HeapOverLevels)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same over levels won by the autoplayer: play, finish, serving, claim, upgrades, the next level;
// also the game hours it took (the resident growth over them is the slope over hours of play).
void HeapOverLevelsPlayed(benchmark::State& state)
{
    for (auto _ : state)
    {
        const SaveFolder save("sinkhaven-played");
        auto session = StartSession(save, true);
        const auto playUntilWon = [&](int won) {
            for (long frame = 0; frame < 60L * 60 * 60 * 12 && session->GetAutoPlayer()->LevelsWon() < won; ++frame)
                session->Frame(FRAME);
            return session->GetAutoPlayer()->LevelsWon() >= won;
        };
        if (!session || !playUntilWon(10))
        {
            state.SkipWithError("the autoplayer won no level");
            break;
        }
        const int levels = static_cast<int>(state.range(0));
        const MemoryMark mark = MemoryMark::Now();
        const double gameBefore = session->GetWorld().GetGameTime();
        const bool won = playUntilWon(10 + levels);
        mark.Report(state, session->GetAutoPlayer()->LevelsWon() - 10);
        state.counters["game_hours"] = (session->GetWorld().GetGameTime() - gameBefore) / 3600.0;
        state.counters["all_won"] = won ? 1 : 0;
    }
}
BENCHMARK(HeapOverLevelsPlayed)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
