// A studio's load on korvel-server processes: kept-alive connections (8, 64 or 512) each send a fixed
// mix of requests for a few seconds: login 20 %, archive upload 20 %, archive download 10 %,
// leaderboard write 15 %, leaderboard read 15 % (a board of 200,000 rows, read by the player at its
// median row), tracking 15 %, redeem 5 %. On SQLite (full sync), on PostgreSQL, and with two servers
// on one PostgreSQL. Reports requests per second, p50/p99 latency overall and of the leaderboard read,
// and the fewest and most requests any connection got answered.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "base/codec/Ecryption.h"
#include "server/storage/StorageFactory.h"
#include "tests/server/LocalPostgres.h"
#include "tests/server/ServerProcess.h"

namespace
{
using korvel::server::testing::LocalPostgres;
using korvel::server::testing::ServerProcess;
using KorvelFramework::Utility::Ecryption;

// Puts a fixed mix of HTTP requests on server processes and reports throughput, latency and how
// evenly connections are served. BM_LoadMix picks the database, has FillBoard write the
// leaderboard through the storage layer, and only then starts the servers on that same database.
// Each connection is a thread in RunConnection with its own client, random generator and
// ConnectionResult, so the stop flag is the one thing the threads share. The results are merged
// after the threads are joined.
constexpr int BOARD_ROWS = 200000;
constexpr auto RUN_TIME = std::chrono::seconds(3);
// The connection number is part of each player name, so connections never send as each other's
// players: connection 3 uses c3-0 to c3-15.
constexpr int PLAYERS_PER_CONNECTION = 16;

enum Setup
{
    SQLITE = 0,
    POSTGRES = 1,
    POSTGRES_TWO_SERVERS = 2,
};

// The values index MIX, so both must keep the same order. OPERATIONS comes last to give the array
// its size.
enum Operation
{
    LOGIN,
    UPLOAD,
    DOWNLOAD,
    RANK_WRITE,
    RANK_READ,
    TRACKING,
    REDEEM,
    OPERATIONS
};

/// Percent of the mix per operation, in the order above.
constexpr int MIX[OPERATIONS] = {20, 20, 10, 15, 15, 15, 5};

// One per connection, written by that connection's thread alone and read after the join, so it
// needs no lock. Latencies are in microseconds and cover answered requests only; a leaderboard
// read is stored in both lists.
struct ConnectionResult
{
    std::vector<double> latencies;
    std::vector<double> rankReads;
    int failures = 0;
};

/// The board of 200,000 players in one statement both databases read alike.
bool FillBoard(const std::string& db, std::string& error)
{
    auto opened = korvel::server::StorageFactory::Open(db, 1);
    if (!opened)
    {
        error = opened.error;
        return false;
    }
    // Owned here, so the storage is released on return, before any server opens the same database.
    const std::unique_ptr<korvel::server::Storage> storage = std::move(*opened.value);
    const base::Result<> stored = storage->Transact(
        [](korvel::server::StorageSession& session)
        {
            // The recursion starts at 1 and adds i + 1 while i is below the bound parameter, so
            // the last row is exactly BOARD_ROWS. Player board-i gets value i, which is why
            // board-100000 sits in the middle of the board.
            session.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                         "INSERT INTO rank_scores (rank_key, player, value, user_name, avatar, extend_field, "
                         "city, province, "
                         "updated_ms) SELECT 'level', 'board-' || CAST(i AS TEXT), i, 'name', '', '', '', "
                         "'', 1 FROM n",
                         {std::int64_t{BOARD_ROWS}});
        });
    if (!stored)
        error = stored.error;
    return stored.Ok();
}

// Nests JSON three deep: each of the 20 entries is a JSON string inside the batch, and the batch
// is dumped and Base64-encoded into the outer body. Taking the generator by reference moves the
// caller's sequence on, so successive uploads draw new values.
std::string UploadBody(std::mt19937& random)
{
    nlohmann::ordered_json batch = nlohmann::ordered_json::object();
    for (int k = 0; k < 20; ++k)
    {
        const std::string key = "kv_key_" + std::to_string(k);
        batch[key] = nlohmann::ordered_json{{"t", 1}, {"k", key}, {"v", random() % 1000}}.dump();
    }
    return nlohmann::ordered_json{{"archivesVersion", "1"},
                                  {"gameVersion", "1"},
                                  {"archivesContent", Ecryption::Base64Encrypt(batch.dump())}}
        .dump();
}

/// One connection's requests until `stop`.
void RunConnection(int port, int connection, const std::atomic<bool>& stop, ConnectionResult& result)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(30, 0);
    // The seed depends on the connection number alone (0 gives 1, 1 gives 7920), so a connection
    // draws the same sequence of requests in every setup; only how far it gets differs.
    std::mt19937 random(static_cast<unsigned>(connection) * 7919u + 1u);
    std::int64_t sequence = 0;
    const std::string rankBody = Ecryption::Base64Encrypt("{}");
    // The flag is read between requests, so one already under way is finished and counted.
    while (!stop)
    {
        const std::string player =
            "c" + std::to_string(connection) + "-" + std::to_string(random() % PLAYERS_PER_CONNECTION);
        const httplib::Headers headers{
            {"openid", player}, {"uuid", "u-" + player}, {"channel", "wx"}, {"platform", "1"}};
        // Walks the percentages until the remainder fits: 47 becomes 27 after LOGIN, then 7 after
        // UPLOAD, which is below 10, so DOWNLOAD. MIX must add up to 100; a smaller sum would let
        // a high pick run past the end of the array.
        int pick = static_cast<int>(random() % 100);
        int operation = 0;
        while (pick >= MIX[operation])
            pick -= MIX[operation++];
        // The clock starts before the lambda runs, so the latency includes building, encoding and
        // signing the body.
        const auto start = std::chrono::steady_clock::now();
        const auto send = [&]() -> httplib::Result
        {
            switch (operation)
            {
            case LOGIN:
                return client.Get("/mini/login/login?dataVersion=0&gameVersion=1&newArchiveVersion=1",
                                  headers);
            case UPLOAD:
                return client.Post("/mini/archives/saveArchives", headers, UploadBody(random),
                                   "application/json");
            case DOWNLOAD:
                return client.Get("/mini/archives/getArchivesCategory?gameVersion=1", headers);
            case RANK_WRITE:
            {
                const std::string scores = "{\"level\":" + std::to_string(random() % BOARD_ROWS) + "}";
                const nlohmann::ordered_json body{{"rankContents", Ecryption::Base64Encrypt(scores)},
                                                  {"userName", player}};
                return client.Post("/mini/archives/saveRankArchive", headers, body.dump(),
                                   "application/json");
            }
            case RANK_READ:
                // The row asked for is fixed by the query, whichever player the headers name.
                return client.Get("/mini/archives/getRankArchive?openId=board-" +
                                      std::to_string(BOARD_ROWS / 2) + "&paramId=1",
                                  headers);
            case TRACKING:
            {
                // Braced lists are evaluated left to right, so $time uses the sequence before the
                // increment and $seq the one after: the first batch has time offsets 0 to 4 and
                // sequence numbers 1 to 5.
                nlohmann::ordered_json body{{"$uid", player}, {"$events", nlohmann::ordered_json::array()}};
                for (int e = 0; e < 5; ++e)
                    body["$events"].push_back(
                        {{"$action", "$login"}, {"$time", 1798000000000 + sequence}, {"$seq", ++sequence}});
                // Dumped once, so that the signature is computed over exactly the bytes that are
                // sent.
                const std::string text = body.dump();
                return client.Post("/v1/track/sinkhaven-local",
                                   {{"sign", Ecryption::MD5HashString(text + "local-tracking-key")}}, text,
                                   "application/json");
            }
            // Stands for REDEEM, the one operation without a case of its own.
            default:
                return client.Get(
                    "/kv/redeem/updateStatus?code=HOLEGROWS&uuid=u-" + player + "&openId=" + player, headers);
            }
        };
        const httplib::Result answer = send();
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // No answer at all and any status but 200 both count as failures and leave no latency, so
        // they also stay out of the request rate.
        if (!answer || answer->status != 200)
        {
            ++result.failures;
            continue;
        }
        result.latencies.push_back(micros);
        if (operation == RANK_READ)
            result.rankReads.push_back(micros);
    }
}

// Takes a copy because nth_element reorders it. The index is the fraction of the size rounded
// down, so 0.50 of 10 values picks the sixth smallest; the clamp keeps a fraction of 1.0 inside
// the array.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

void BM_LoadMix(benchmark::State& state)
{
    const auto setup = static_cast<Setup>(state.range(0));
    const int connections = static_cast<int>(state.range(1));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvel-mix-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Declared before the servers, so on an early return the servers are destroyed first and the
    // cluster after them.
    std::unique_ptr<LocalPostgres> cluster;
    std::string why;
    std::string db = (folder / "mix.db").string();
    if (setup != SQLITE)
    {
        if (!(cluster = LocalPostgres::Start(why)) || !cluster->CreateDatabase("mix"))
        {
            state.SkipWithError(("PostgreSQL cannot be started here: " + why).c_str());
            return;
        }
        db = cluster->Connection("mix");
    }
    if (!FillBoard(db, why))
    {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int s = 0; s < (setup == POSTGRES_TWO_SERVERS ? 2 : 1); ++s)
    {
        servers.push_back(std::make_unique<ServerProcess>(db, (folder / "server.log").string()));
        if (servers.back()->Port() <= 0)
        {
            state.SkipWithError("korvel-server did not start");
            return;
        }
    }
    // Sized before any thread starts: the threads hold references to the elements, which growing
    // the vector would invalidate.
    std::vector<ConnectionResult> results(static_cast<std::size_t>(connections));
    double seconds = 0.0;
    for (auto _ : state)
    {
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        const auto start = std::chrono::steady_clock::now();
        // Connections are dealt out in turn: with two servers, even numbers go to the first and
        // odd ones to the second.
        for (int c = 0; c < connections; ++c)
            threads.emplace_back(RunConnection, servers[static_cast<std::size_t>(c) % servers.size()]->Port(),
                                 c, std::cref(stop), std::ref(results[static_cast<std::size_t>(c)]));
        std::this_thread::sleep_for(RUN_TIME);
        stop = true;
        for (std::thread& thread : threads)
            thread.join();
        // Taken after the joins, so the time also covers the requests that were still running when
        // the flag was set.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    std::vector<double> all;
    std::vector<double> rankReads;
    // Starts above any real count, so the first connection's count replaces it.
    double fewest = 1e18;
    double most = 0.0;
    int failures = 0;
    for (const ConnectionResult& result : results)
    {
        all.insert(all.end(), result.latencies.begin(), result.latencies.end());
        rankReads.insert(rankReads.end(), result.rankReads.begin(), result.rankReads.end());
        fewest = std::min(fewest, static_cast<double>(result.latencies.size()));
        most = std::max(most, static_cast<double>(result.latencies.size()));
        failures += result.failures;
    }
    // Servers go first, then the cluster they are connected to, then the folder holding the
    // database file and log.
    servers.clear();
    cluster.reset();
    std::filesystem::remove_all(folder);
    state.counters["requests_per_s"] = seconds > 0.0 ? static_cast<double>(all.size()) / seconds : 0.0;
    state.counters["p50_ms"] = Percentile(all, 0.50) / 1000.0;
    state.counters["p99_ms"] = Percentile(all, 0.99) / 1000.0;
    state.counters["rank_read_p99_ms"] = Percentile(rankReads, 0.99) / 1000.0;
    state.counters["fewest_per_conn"] = fewest;
    state.counters["most_per_conn"] = most;
    state.counters["failures"] = failures;
}

// One iteration, because the body already lasts RUN_TIME and `seconds` is overwritten on each pass
// while the results pile up; a second pass would inflate the rate.
BENCHMARK(BM_LoadMix)
    ->ArgNames({"setup", "connections"})
    ->ArgsProduct({{SQLITE, POSTGRES, POSTGRES_TWO_SERVERS}, {8, 64, 512}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
