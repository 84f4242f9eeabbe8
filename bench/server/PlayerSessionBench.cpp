// Simulated players against the server over loopback: each logs in, uploads its archive and sends 30
// analytics events; 200 players over 8 kept-alive connections, on SQLite (syncing every commit, or at
// checkpoints only) and on a throw-away PostgreSQL. Reports requests per second and latency
// percentiles.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "base/Log.h"
#include "base/codec/Ecryption.h"
#include "server/KorvelServer.h"
#include "tests/server/LocalPostgres.h"

namespace
{
using korvel::server::KorvelServer;
using korvel::server::ServerOptions;
using KorvelFramework::Utility::Ecryption;

// Measures whole player sessions against a server running inside the benchmark process. Each
// iteration starts a KorvelServer on an empty database, serves it from one thread and lets the
// connection threads work through a fixed set of players in RunPlayers. Every connection fills its
// own latency vector, and only the failure counter is shared. Setup and shutdown are kept out of
// the timing, and the percentiles are taken over all iterations together.
constexpr int PLAYERS = 200;
// Also the stride between one connection's players. With 200 players each connection gets 25,
// which makes 25 * 32 = 800 requests.
constexpr int CONNECTIONS = 8;
constexpr int EVENTS = 30;

enum Backend
{
    SQLITE_FULL = 0,
    SQLITE_NORMAL = 1,
    POSTGRES = 2,
};

// The values are player * 100 + k with k below 20, so no two players upload the same value: player
// 7 sends 700 to 719.
std::string ArchiveBody(int player)
{
    nlohmann::ordered_json batch = nlohmann::ordered_json::object();
    for (int k = 0; k < 20; ++k)
    {
        const std::string key = "kv_key_" + std::to_string(k);
        batch[key] = nlohmann::ordered_json{{"t", 1}, {"k", key}, {"v", player * 100 + k}}.dump();
    }
    const nlohmann::ordered_json body{{"archivesVersion", "1"}, {"gameVersion", "1"},
                                      {"archivesContent", Ecryption::Base64Encrypt(batch.dump())}};
    return body.dump();
}

/// One connection's players, one after another; every request's latency in microseconds.
void RunPlayers(int port, int first, int step, std::vector<double>& latencies, std::atomic<int>& failures)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true); // as the game's HTTP client does
    // Stores the latency before looking at the status, so failed requests are in the numbers too.
    // Whatever the passed lambda does is timed, including building the archive body.
    const auto timed = [&](auto&& send) {
        const auto start = std::chrono::steady_clock::now();
        const httplib::Result result = send();
        latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!result || result->status != 200)
            ++failures;
    };
    const std::string event = R"([{"eventName":"level_progress","DataTime":"2026-12-24 10:00:00","type":"1","gameversion":1,"mode":"2","originNum":"1","num":"1"}])";
    // Starting at its own number and stepping by the connection count keeps the players disjoint:
    // connection 3 takes 3, 11, 19 and so on up to 195.
    for (int player = first; player < PLAYERS; player += step)
    {
        const std::string openid = "bench-player-" + std::to_string(player);
        const httplib::Headers headers{{"openid", openid}, {"uuid", "u-" + openid}, {"channel", "wx"}, {"platform", "1"}};
        timed([&] { return client.Get("/mini/login/login?dataVersion=0&gameVersion=1&newArchiveVersion=1", headers); });
        timed([&] { return client.Post("/mini/archives/saveArchives", headers, ArchiveBody(player), "application/json"); });
        for (int e = 0; e < EVENTS; ++e)
            timed([&] { return client.Post("/app/events/batchOutputConsumeRecord", headers, event, "application/json"); });
    }
}

// Works on the caller's vector and leaves it reordered. That does not disturb a second call, since
// the result depends on the values and not on their order.
double Percentile(std::vector<double>& values, double fraction)
{
    if (values.empty())
        return 0.0;
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

void BM_PlayerSessions(benchmark::State& state)
{
    const auto backend = static_cast<Backend>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvel-bench-" + std::to_string(::getpid()));
    // Lives outside the loop, so one cluster serves all iterations and each of them creates its
    // own database in it.
    std::unique_ptr<korvel::server::testing::LocalPostgres> cluster;
    std::string why;
    if (backend == POSTGRES && !(cluster = korvel::server::testing::LocalPostgres::Start(why)))
    {
        state.SkipWithError(("PostgreSQL cannot be started here: " + why).c_str());
        return;
    }
    base::Log::SetEnabled(false); // one line per request would time the terminal
    double requests = 0.0;
    double seconds = 0.0;
    std::vector<double> all;
    int run = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ServerOptions options;
        options.seed = SINKHAVEN_SOURCE_DIR "/server/seed.json";
        options.assets = SINKHAVEN_SOURCE_DIR "/server/assets";
        // Only SQLITE_NORMAL turns this off; the other two backends leave it on.
        options.syncEveryCommit = backend != SQLITE_NORMAL;
        options.db = (folder / "bench.db").string();
        if (cluster)
        {
            // Clearing the folder does not empty the cluster, so a new name (bench1, bench2) gives
            // each iteration a fresh database.
            const std::string name = "bench" + std::to_string(++run);
            cluster->CreateDatabase(name);
            options.db = cluster->Connection(name);
        }
        auto started = KorvelServer::Start(options);
        if (!started)
        {
            state.SkipWithError(started.error.c_str());
            // Leaves the loop instead of returning, so logging is switched back on and the folder
            // removed below.
            break;
        }
        std::unique_ptr<KorvelServer> server = std::move(*started.value);
        // Run occupies this thread while the clients work. The lambda refers to `server`, which
        // therefore has to outlive the thread.
        std::thread serving([&] { server->Run(); });
        // One vector per connection, created up front, so the threads can append without a lock
        // and their references stay valid.
        std::vector<std::vector<double>> latencies(CONNECTIONS);
        std::atomic<int> failures{0};
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> connections;
        for (int c = 0; c < CONNECTIONS; ++c)
            connections.emplace_back(RunPlayers, server->Port(), c, CONNECTIONS, std::ref(latencies[static_cast<std::size_t>(c)]),
                                     std::ref(failures));
        for (std::thread& connection : connections)
            connection.join();
        // Added up over the iterations, as `requests` is, so the rate is total requests over total
        // time.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        for (const auto& each : latencies)
        {
            requests += static_cast<double>(each.size());
            all.insert(all.end(), each.begin(), each.end());
        }
        // The order matters: Stop ends the serving, the join waits for Run to return, and only
        // then may the server be destroyed.
        server->Stop();
        serving.join();
        server.reset();
        // A single failed request marks the whole run as an error, so its figures are not taken
        // for a normal result.
        if (failures.load() > 0)
            state.SkipWithError("some requests failed");
        state.ResumeTiming();
    }
    base::Log::SetEnabled(true);
    std::filesystem::remove_all(folder);
    state.counters["requests_per_s"] = seconds > 0.0 ? requests / seconds : 0.0;
    state.counters["p50_ms"] = Percentile(all, 0.50) / 1000.0;
    state.counters["p99_ms"] = Percentile(all, 0.99) / 1000.0;
}

// Real time is used because the work happens on other threads, and the main thread's CPU time
// would leave out nearly all of it.
BENCHMARK(BM_PlayerSessions)
    ->ArgName("backend")
    ->Arg(SQLITE_FULL)
    ->Arg(SQLITE_NORMAL)
    ->Arg(POSTGRES)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
