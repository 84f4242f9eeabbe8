// 1,000 GETs to a loopback server through the HTTP client, pumped frame by frame as the game does:
// answers per second, and how many frames turned (and the longest frame) while they were in flight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "base/Log.h"
#include "framework/core/http/HttpManager.h"
#include "tests/framework/core/LoopbackServer.h"

using KorvelFramework::HttpManager;

namespace
{
constexpr int REQUESTS = 1000;

// Keeps `inFlight` requests going until REQUESTS answers came back; returns the frames pumped and the
// longest single frame in microseconds.
struct Run
{
    std::int64_t frames = 0;
    double longestFrameUs = 0.0;
    int failures = 0;
};

Run GetMany(sinkhaven_test::LoopbackServer& server, int inFlight)
{
    HttpManager& http = HttpManager::Instance();
    Run run;
    int started = 0;
    int answered = 0;
    const std::string url = server.Url("/echo");
    std::function<void()> startOne;
    startOne = [&] {
        ++started;
        http.Get(
            url,
            [&](const std::string&) {
                ++answered;
                if (started < REQUESTS)
                    startOne();
            },
            [&](const std::string&) {
                ++answered;
                ++run.failures;
                if (started < REQUESTS)
                    startOne();
            });
    };
    for (int i = 0; i < inFlight && started < REQUESTS; ++i)
        startOne();
    while (answered < REQUESTS)
    {
        const auto begin = std::chrono::steady_clock::now();
        http.Update();
        const auto end = std::chrono::steady_clock::now();
        ++run.frames;
        run.longestFrameUs =
            std::max(run.longestFrameUs, std::chrono::duration<double, std::micro>(end - begin).count());
    }
    return run;
}
} // namespace

static void BM_HttpLoopbackGets(benchmark::State& state)
{
    base::Log::SetEnabled(false);
    sinkhaven_test::LoopbackServer server(true);
    const int inFlight = static_cast<int>(state.range(0));
    std::int64_t frames = 0;
    double longest = 0.0;
    int failures = 0;
    for (auto _ : state)
    {
        const Run run = GetMany(server, inFlight);
        frames += run.frames;
        longest = std::max(longest, run.longestFrameUs);
        failures += run.failures;
    }
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(REQUESTS), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames/1000 GETs"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["longest frame us"] = longest;
    state.counters["failures"] = failures;
    base::Log::SetEnabled(true);
}
BENCHMARK(BM_HttpLoopbackGets)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
