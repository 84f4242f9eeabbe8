/*
 * Runs the server executable as child processes on both storage backends and checks what survives
 * a clean stop, a SIGKILL and two processes sharing one database. Each test takes a fresh database
 * and starts a ServerProcess, whose constructor blocks until the child prints its first line or
 * closes its output, so the port is known before a client is made. Upload and Download then play
 * the part of a device over HTTP. What one process leaves for the next is in the database, and a
 * test that looks into the tables itself stops its servers first.
 */
#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "base/codec/Ecryption.h"
#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageFactory.h"
#include "tests/server/BackendFixture.h"
#include "tests/server/ServerProcess.h"

namespace korvel::server::testing
{
namespace
{
using KorvelFramework::Utility::Ecryption;

/// The korvel-server executable itself: start-up line, restarts, crashes and shared databases.
class ServerProcessTest : public BackendFixture
{
protected:
    // The short time-outs turn a killed or stuck server into a failed call within seconds, so a
    // thread uploading to it can end and be joined.
    static httplib::Client Client(int port, const std::string& player)
    {
        httplib::Client client("127.0.0.1", port);
        client.set_default_headers({{"openid", player}, {"uuid", "u-" + player}});
        client.set_connection_timeout(2, 0);
        client.set_read_timeout(5, 0);
        return client;
    }

    /// Uploads one key through the gzip channel as a device does: at the version of its archive, which
    /// an acceptance moves on and a refusal as stale (409) catches up with; true when acknowledged.
    static bool Upload(httplib::Client& client, const std::string& key, int value, std::int64_t& version)
    {
        // The value is JSON text inside JSON: key "kv_cur_level" with 12 becomes {"kv_cur_level":
        // "{\"t\":1,\"k\":\"kv_cur_level\",\"v\":12}"}. Download has to parse the inner text a
        // second time for the same reason.
        const nlohmann::ordered_json batch{{key, nlohmann::ordered_json{{"t", 1}, {"k", key}, {"v", value}}.dump()}};
        const auto bytes = Ecryption::GzipEncryptByte(batch.dump());
        // Racing devices of one player take turns; one can lose as many rounds as the others upload.
        for (int attempt = 0; attempt < 1000; ++attempt)
        {
            const auto answer = client.Post("/mini/archives/mongoSaveArchives",
                                            {{"archivesVersion", std::to_string(version)}, {"gameVersion", "1"}},
                                            std::string(bytes.begin(), bytes.end()), "application/octet-stream");
            if (!answer || answer->status != 200)
                return false;
            // The last argument turns off exceptions: text that is not JSON gives a discarded
            // value, which fails the is_object() test.
            const auto body = nlohmann::ordered_json::parse(answer->body, nullptr, false);
            if (!body.is_object() || !body["data"].is_object() || !body["data"]["archivesVersion"].is_number_integer())
                return false;
            // Taken before the code is looked at, because a refusal carries the version too. A
            // device at 0 that gets a 409 with version 7 sends the same bytes again at 7. The 409
            // is the code in the body; the HTTP status is still 200.
            version = body["data"]["archivesVersion"].get<std::int64_t>();
            if (body["code"] == 200)
                return true;
            // Trying again only helps against a stale version, so another code ends the upload at
            // once.
            if (body["code"] != 409)
                return false;
        }
        return false;
    }

    /// The player's archive through the gzip channel: key -> value.
    static std::map<std::string, int> Download(int port, const std::string& player)
    {
        auto client = Client(port, player);
        const auto answer = client.Get("/mini/archives/mongoGetArchives?gameVersion=1");
        std::map<std::string, int> values;
        // A failed request gives an empty map rather than an error, so callers notice it as
        // missing keys.
        if (!answer || answer->status != 200)
            return values;
        const std::string text = Ecryption::GzipDecrypt(
            std::span(reinterpret_cast<const std::uint8_t*>(answer->body.data()), answer->body.size()));
        const auto data = nlohmann::ordered_json::parse(text, nullptr, false);
        // An archive without content is an empty string, which the parse below would throw on.
        if (!data.is_object() || data["archivesContent"].get<std::string>().empty())
            return values;
        // Three layers are undone here: the unzipped body is an object, its archivesContent is a
        // string holding an object, and each value in that is again a string whose "v" is the
        // number uploaded.
        const auto entries = nlohmann::ordered_json::parse(data["archivesContent"].get<std::string>());
        for (const auto& [key, category] : entries.items())
            values[key] = nlohmann::ordered_json::parse(category.get<std::string>())["v"].get<int>();
        return values;
    }

    // One path for a whole test: ServerProcess opens it for appending, so the servers of a test
    // add to the same log.
    std::string Log() const { return folder.File("server.log"); }
};

TEST_P(ServerProcessTest, PrintsItsPortFirstAndStopsCleanlyOnSigterm)
{
    KORVEL_FRESH_DATABASE(db);
    ServerProcess process(db, Log());
    ASSERT_GT(process.Port(), 0) << process.FirstLine();
    EXPECT_EQ(process.FirstLine(), "listening on http://127.0.0.1:" + std::to_string(process.Port()) + "/\n");
    // Wait() reports death by a signal as 128 plus its number, so a server that SIGTERM simply
    // killed would give 143 here.
    EXPECT_EQ(process.Terminate(), 0);
}

TEST_P(ServerProcessTest, AnArchiveUploadedBeforeARestartDownloadsAfterIt)
{
    KORVEL_FRESH_DATABASE(db);
    {
        ServerProcess first(db, Log());
        ASSERT_GT(first.Port(), 0);
        auto client = Client(first.Port(), "traveller");
        std::int64_t version = 0;
        ASSERT_TRUE(Upload(client, "kv_cur_level", 12, version));
        ASSERT_TRUE(Upload(client, "kv_removedad", 1, version));
        // Terminate() returns once the process is gone, so the two servers do not overlap on the
        // database.
        EXPECT_EQ(first.Terminate(), 0);
    }
    ServerProcess fresh(db, Log());
    ASSERT_GT(fresh.Port(), 0);
    EXPECT_EQ(Download(fresh.Port(), "traveller"), (std::map<std::string, int>{{"kv_cur_level", 12}, {"kv_removedad", 1}}));
}

TEST_P(ServerProcessTest, AKillDuringABurstOfUploadsLosesNothingAcknowledged)
{
    KORVEL_FRESH_DATABASE(db);
    constexpr int CLIENTS = 6;
    // One set for each thread, with the vector sized beforehand, so the inserts need no lock.
    std::vector<std::set<std::string>> acknowledged(CLIENTS);
    {
        ServerProcess doomed(db, Log());
        ASSERT_GT(doomed.Port(), 0);
        std::atomic<int> total{0};
        std::vector<std::thread> threads;
        for (int c = 0; c < CLIENTS; ++c)
            threads.emplace_back([&, c] {
                auto client = Client(doomed.Port(), "burst-" + std::to_string(c));
                std::int64_t version = 0;
                for (int i = 0; i < 100000; ++i)
                {
                    const std::string key = "key" + std::to_string(i);
                    if (!Upload(client, key, i, version))
                        return; // the server is gone
                    // Recorded only after the server's answer. An upload cut off by the kill may
                    // or may not be stored, so the check at the end goes one way: acknowledged
                    // keys must be there, extra ones are allowed.
                    acknowledged[static_cast<std::size_t>(c)].insert(key);
                    ++total;
                }
            });
        while (total.load() < 60)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The kill has to come before the joins, since the threads stop when an upload fails.
        doomed.Kill();
        for (std::thread& thread : threads)
            thread.join();
    }
    ServerProcess restarted(db, Log());
    ASSERT_GT(restarted.Port(), 0);
    for (int c = 0; c < CLIENTS; ++c)
    {
        const auto stored = Download(restarted.Port(), "burst-" + std::to_string(c));
        for (const std::string& key : acknowledged[static_cast<std::size_t>(c)])
            EXPECT_TRUE(stored.count(key)) << "burst-" << c << " lost " << key;
    }
}

TEST_P(ServerProcessTest, TwoServersOnOneDatabaseShareItWithoutDamage)
{
    KORVEL_FRESH_DATABASE(db);
    ServerProcess one(db, Log());
    ServerProcess two(db, Log());
    ASSERT_GT(one.Port(), 0);
    ASSERT_GT(two.Port(), 0);
    constexpr int EACH = 40;
    std::atomic<int> firsts{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Threads 0 and 2 use the first server, 1 and 3 the second, all as one player. They compete
    // for one archive version, which is what makes Upload meet its 409 answers.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            auto client = Client(t % 2 == 0 ? one.Port() : two.Port(), "shared");
            std::int64_t version = 0;
            for (int i = 0; i < EACH; ++i)
                if (!Upload(client, "t" + std::to_string(t) + "-" + std::to_string(i), i, version))
                    ++failures;
            // The same redeem and the same tracking batch reach both servers: the code is used once
            // and every answer keeps the grant; the events are kept once.
            const auto redeem = client.Get("/kv/redeem/updateStatus?code=HOLEGROWS&uuid=u&openId=shared");
            const auto body = nlohmann::ordered_json::parse(redeem ? redeem->body : "", nullptr, false);
            if (body.is_object() && body["code"] == 200 && body["data"]["redeemStatus"] == 0)
                ++firsts;
            const std::string batch =
                R"({"$uid":"shared","$events":[{"$action":"$install","$time":1798000000000,"$seq":1}]})";
            // The signature is the MD5 of the batch text followed by the key, so the body sent
            // must be the very string that was signed.
            const auto tracked =
                client.Post("/v1/track/sinkhaven-local",
                            {{"sign", KorvelFramework::Utility::Ecryption::MD5HashString(batch + "local-tracking-key")}},
                            batch, "application/json");
            if (!tracked || tracked->status != 200)
                ++failures;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(firsts.load(), 4);
    // The thread number in each key keeps them apart, "t0-0" to "t3-39", so 160 entries mean that
    // no server overwrote the other's uploads.
    EXPECT_EQ(Download(one.Port(), "shared").size(), 4u * EACH);
    EXPECT_EQ(one.Terminate(), 0);
    EXPECT_EQ(two.Terminate(), 0);
    {
        auto opened = StorageFactory::Open(db, 1);
        ASSERT_TRUE(opened.Ok()) << opened.error;
        const std::unique_ptr<Storage> storage = std::move(*opened.value);
        std::map<std::string, std::string> rows;
        storage->Transact([&](StorageSession& session) {
            for (const char* table : {"redemptions", "tracking_events"})
                rows[table] = *session.Query(std::string("SELECT COUNT(*) FROM ") + table)[0][0];
        });
        EXPECT_EQ(rows, (std::map<std::string, std::string>{{"redemptions", "1"}, {"tracking_events", "1"}}));
    }
    if (GetParam() == "sqlite")
    {
        auto opened = SqliteStorage::Open(db);
        ASSERT_TRUE(opened.Ok()) << opened.error;
        const std::unique_ptr<SqliteStorage> storage = std::move(*opened.value);
        std::string check;
        storage->Transact([&](StorageSession& session) { check = *session.Query("PRAGMA integrity_check")[0][0]; });
        EXPECT_EQ(check, "ok");
    }
}

TEST_P(ServerProcessTest, AHostBeyondLoopbackNeedsItsFlagAndIsWarnedAbout)
{
    KORVEL_FRESH_DATABASE(db);
    const std::string seed = SINKHAVEN_SOURCE_DIR "/server/seed.json";
    ServerProcess refused(db, Log(), seed, {"--host", "0.0.0.0"});
    EXPECT_EQ(refused.Port(), -1);
    // The child ends by itself, so this waits without a signal. Status 1 also tells a refusal from
    // 127, which the child returns when the executable cannot be run.
    EXPECT_EQ(refused.Wait(), 1);
    ServerProcess allowed(db, Log(), seed, {"--host", "0.0.0.0", "--allow-remote"});
    EXPECT_GT(allowed.Port(), 0) << allowed.FirstLine();
    EXPECT_EQ(allowed.Terminate(), 0);
    std::stringstream log;
    log << std::ifstream(Log()).rdbuf();
    EXPECT_NE(log.str().find("--allow-remote"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("carries no credential"), std::string::npos) << log.str();
}

TEST_P(ServerProcessTest, ABrokenSeedStopsTheStartWithTheFieldNamed)
{
    KORVEL_FRESH_DATABASE(db);
    const std::string seed = folder.File("seed.json");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server reads it.
    std::ofstream(seed) << R"({"goods": [{"name": "no id"}]})";
    ServerProcess process(db, Log(), seed);
    EXPECT_EQ(process.Port(), -1);
    EXPECT_EQ(process.Wait(), 1);
    std::stringstream log;
    log << std::ifstream(Log()).rdbuf();
    EXPECT_NE(log.str().find("goods[0].actionId"), std::string::npos) << log.str();
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerProcessTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing
