// The Sinkhaven executable: a window by default, or a headless run on a fixed time step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace
{
struct Options
{
    bool headless = false;
    double seconds = 0.0;
    std::int64_t frames = 0;
    double fps = 60.0;
    std::uint64_t seed = 1;
    std::string saveDir;
    std::string dataDir;
};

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
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Sinkhaven"};
    Options options;
    bool stats = false;
    cli.add_flag("--headless", options.headless, "Run without a window, on a fixed time step");
    cli.add_option("--seconds", options.seconds, "Stop after this much game time");
    cli.add_option("--frames", options.frames, "Stop after this many frames");
    cli.add_option("--fps", options.fps, "Frames per second of the fixed time step")->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.seed, "Seed of the engine's random generator");
    cli.add_option("--save-dir", options.saveDir, "Folder of everything the game persists");
    cli.add_option("--data", options.dataDir, "Folder of the authored data");
    cli.add_flag("--stats", stats, "Print frame-time percentiles and the real-time factor at the end");
    CLI11_PARSE(cli, argc, argv);

    if (!options.saveDir.empty())
        engine::Paths::SetPersistentDataPath(options.saveDir);
    if (!options.dataDir.empty())
        engine::Paths::SetDataPath(options.dataDir);
    engine::Random::Global().SetSeed(options.seed);

    engine::World world;
    std::vector<double> frameMs;
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameBegin;
    engine::Application::Hooks hooks;
    hooks.beforeFrame = [&] { frameBegin = Clock::now(); };
    hooks.afterFrame = [&] {
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameBegin).count());
    };

    const auto wallBegin = Clock::now();
    if (!options.headless)
    {
        engine::Log::Error("Sinkhaven: the windowed game is not available in this build; run with --headless");
        return 2;
    }
    std::int64_t frames = options.frames;
    if (options.seconds > 0.0)
        frames = static_cast<std::int64_t>(options.seconds * options.fps + 0.5);
    if (frames <= 0)
        frames = static_cast<std::int64_t>(60.0 * options.fps);
    engine::Application::RunFixed(world, frames, options.fps, hooks);
    engine::Preferences::FlushIfChanged();
    if (stats)
        PrintStats(frameMs, world.GetGameTime(), std::chrono::duration<double>(Clock::now() - wallBegin).count());
    return 0;
}
