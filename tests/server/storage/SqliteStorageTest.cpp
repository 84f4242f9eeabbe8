/*
 * Tests what depends on SQLite itself: query plans, the synchronous setting and many threads'
 * transactions committing at once. The plan test first drives the HTTP endpoints, then takes the
 * statements the storage has recorded and has SQLite explain them, so a statement that no request
 * triggers goes unchecked. The sync test reads the setting from a server inside the test and then
 * from the log of a separate server process. The temporary folder is declared before whatever
 * opens a database in it, so it is destroyed last.
 */
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/codec/Ecryption.h"
#include "server/services/OrderService.h"
#include "server/storage/SqliteStorage.h"
#include "tests/server/ServerHarness.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TempFolder.h"

namespace korvel::server::testing
{
namespace
{
using KorvelFramework::Utility::Ecryption;

/// Plays every endpoint once, so that each statement the services run is prepared.
void PlayEveryEndpoint(ServerHarness& server)
{
    auto client = server.Client("planner");
    client.Get("/mini/login/login?gameVersion=1");
    // The archive is JSON within JSON: the entry is dumped to a string, the batch holding that
    // string is dumped again, and the result is Base64-encoded into the request body.
    const nlohmann::ordered_json batch{{"k", nlohmann::ordered_json{{"t", 1}, {"k", "k"}, {"v", 1}}.dump()}};
    client.Post("/mini/archives/saveArchives",
                nlohmann::ordered_json{{"archivesVersion", "1"}, {"gameVersion", "1"},
                                       {"archivesContent", Ecryption::Base64Encrypt(batch.dump())}}
                    .dump(),
                "application/json");
    client.Get("/mini/archives/getArchivesCategory?gameVersion=1");
    client.Post("/mini/archives/saveRankArchive",
                nlohmann::ordered_json{{"rankContents", Ecryption::Base64Encrypt(R"({"level":5})")}, {"province", "p"}}.dump(),
                "application/json");
    client.Get("/mini/archives/getRankArchive?openId=planner&paramId=1");
    client.Get("/mini/archives/getRankArchive?openId=planner&paramId=2");
    client.Get("/kv/redeem/updateStatus?code=HOLEGROWS&uuid=u&openId=planner");
    const auto order = nlohmann::ordered_json::parse(
        client.Post("/mini/order/unifyCreateOrder", R"({"actionId":1001})", "application/json")->body);
    // The order has to be created first, because the status update needs the issued number twice:
    // in the query and as input to the signature.
    const std::string orderSn = order["data"]["orderSn"];
    client.Put("/mini/order/updateOrderStatus?orderSn=" + orderSn + "&status=1&sign=" + OrderService::StatusSign(orderSn, 1));
    client.Post("/mini/subscribe/subscribeMessage", R"({"template_id":"t","data":"{}","expire":"1"})", "application/json");
    client.Post("/mini/subscribe/cancelSubscribe", R"({"template_id":"t"})", "application/json");
    client.Post("/mini/events/saveInviteeData", {{"inviter", "x"}}, "", "application/json");
    client.Post("/mini/events/levelRecord", "{}", "application/json");
    // The signature is the MD5 of the exact body followed by the key. Keeping the body in one
    // variable ensures that the signed text and the sent text are the same bytes.
    const std::string track = R"({"$uid":"planner","$events":[{"$action":"$login","$time":1,"$seq":1}]})";
    client.Post("/v1/track/sinkhaven-local", {{"sign", Ecryption::MD5HashString(track + "local-tracking-key")}}, track,
                "application/json");
    client.Post("/app/antiAddiction/authenticationCheck", R"({"idNum":"11010519491231002X","realName":"N"})",
                "application/json");
}

TEST(SqliteStorageTest, EveryQueryOfTheServicesIsServedByAnIndex)
{
    TempFolder folder;
    ServerHarness server(folder.File("store.db"));
    ASSERT_TRUE(server.Ok()) << server.Error();
    PlayEveryEndpoint(server);
    // Statements() is called on the SQLite type, so the cast throws std::bad_cast if the harness
    // runs on another backend.
    auto& storage = dynamic_cast<SqliteStorage&>(server.Store());
    int checked = 0;
    for (const std::string& sql : storage.Statements())
    {
        // A plain INSERT of values reads no table worth planning. INSERT ... SELECT stays in the
        // check, because its SELECT part could scan a whole table.
        const bool plainInsert = sql.starts_with("INSERT INTO") && sql.find(" SELECT ") == std::string::npos;
        if (sql.starts_with("CREATE") || sql.starts_with("PRAGMA") || plainInsert)
            continue;
        ++checked;
        std::vector<SqlRow> plan;
        // EXPLAIN QUERY PLAN describes the plan without running the statement, so explaining an
        // UPDATE or DELETE changes no rows.
        storage.Transact([&](StorageSession& session) { plan = session.Query("EXPLAIN QUERY PLAN " + sql); });
        for (const SqlRow& step : plan)
        {
            // The last column holds the readable step. "SCAN t" is a whole-table read, while "SCAN
            // t USING COVERING INDEX i" and "SEARCH t USING INDEX i (a=?)" pass.
            const std::string detail = step.back().value_or("");
            // A table read whole, or a sort of every row; grouped rows (one per province) may be sorted.
            const bool wholeTable = detail.starts_with("SCAN ") && detail.find("INDEX") == std::string::npos &&
                                    detail != "SCAN CONSTANT ROW";
            EXPECT_FALSE(wholeTable) << sql << "\n" << detail;
            if (sql.find("GROUP BY") == std::string::npos)
            {
                // When no index delivers the wanted order, SQLite sorts through a temporary tree
                // and reports, for example, "USE TEMP B-TREE FOR ORDER BY".
                EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << detail;
            }
        }
    }
    // Keeps the test from passing emptily: if the requests stopped reaching the storage, the loop
    // would have nothing to object to.
    EXPECT_GE(checked, 12);
}

TEST(SqliteStorageTest, EveryCommitIsSyncedToDiskUnlessToldOtherwise)
{
    TempFolder folder;
    {
        ServerHarness server(folder.File("store.db"));
        ASSERT_TRUE(server.Ok()) << server.Error();
        EXPECT_EQ(server.Value("PRAGMA synchronous"), "2") << "FULL";
    }
    // The executable's own default, as it reports it.
    ServerProcess process(folder.File("process.db"), folder.File("server.log"));
    ASSERT_GT(process.Port(), 0);
    // The process is ended before its log is read, so the file can no longer change during the
    // check.
    EXPECT_EQ(process.Terminate(), 0);
    std::stringstream log;
    log << std::ifstream(folder.File("server.log")).rdbuf();
    EXPECT_NE(log.str().find("sqlite: synchronous full"), std::string::npos) << log.str();
}

TEST(SqliteStorageTest, AFailingTransactionOfAGroupCommitLeavesTheOthersCommitted)
{
    TempFolder folder;
    auto opened = SqliteStorage::Open(folder.File("store.db"));
    ASSERT_TRUE(opened.Ok()) << opened.error;
    const std::unique_ptr<SqliteStorage> storage = std::move(*opened.value);
    ASSERT_TRUE(storage->Transact([](StorageSession& session) { session.Exec("CREATE TABLE marks (n BIGINT PRIMARY KEY)"); }).Ok());
    constexpr int WRITERS = 32;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < WRITERS; ++w)
        threads.emplace_back([&, w] {
            // Each writer is one transaction. Every fourth one inserts its key twice, so the
            // second insert breaks the primary key and must take the first one with it. Of 32
            // writers, 0, 4, 8 and so on up to 28 fail: 8 failures, leaving 24 rows.
            const auto outcome = storage->Transact([w](StorageSession& session) {
                session.Exec("INSERT INTO marks (n) VALUES (?)", {std::int64_t{w}});
                if (w % 4 == 0)
                    session.Exec("INSERT INTO marks (n) VALUES (?)", {std::int64_t{w}}); // a duplicate key
            });
            if (!outcome)
                ++failed;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failed.load(), WRITERS / 4);
    std::string rows;
    std::string refused;
    storage->Read([&](StorageSession& session) {
        rows = *session.Query("SELECT COUNT(*) FROM marks")[0][0];
        // Counts rows left by the failing writers. Any row here would be a first insert that
        // outlived its own failed transaction.
        refused = *session.Query("SELECT COUNT(*) FROM marks WHERE n % 4 = 0")[0][0];
    });
    EXPECT_EQ(rows, std::to_string(WRITERS - WRITERS / 4));
    EXPECT_EQ(refused, "0");
    // 99 lies outside the writers' range of 0 to 31, so a duplicate key cannot be what makes this
    // insert fail.
    EXPECT_FALSE(storage->Read([](StorageSession& session) { session.Exec("INSERT INTO marks (n) VALUES (99)"); }).Ok())
        << "a read connection refuses writes";
}

} // namespace
} // namespace korvel::server::testing
