#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "base/codec/Ecryption.h"
#include "server/services/OrderService.h"
#include "server/storage/StorageFactory.h"
#include "tests/server/BackendFixture.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerProcess.h"

namespace korvel::server::testing
{
namespace
{
using KorvelFramework::Utility::Ecryption;

constexpr std::size_t MIB = 1024u * 1024u;

/// A request as bytes: the request line, a player's headers, `headers` and the body (with its
/// Content-Length unless `headers` already frame it).
std::string Request(const std::string& method, const std::string& target, const std::string& headers = "",
                    const std::string& body = "")
{
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nopenid: hostile\r\nuuid: u-hostile\r\n";
    text += headers;
    if (headers.find("Content-Length") == std::string::npos && headers.find("Transfer-Encoding") == std::string::npos)
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

std::string Json(const std::string& path, const nlohmann::ordered_json& body)
{
    return Request("POST", path, "Content-Type: application/json\r\n", body.dump());
}

std::string Chunked(std::size_t total)
{
    std::string body;
    const std::string chunk(64 * 1024, 'x');
    for (std::size_t sent = 0; sent < total; sent += chunk.size())
        body += "10000\r\n" + chunk + "\r\n";
    return Request("POST", "/mini/archives/saveArchives", "Transfer-Encoding: chunked\r\n", body + "0\r\n\r\n");
}

std::string Deflated(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    out.resize(size);
    return out;
}

std::string ScoreOf(const std::string& score)
{
    const std::string contents = Ecryption::Base64Encrypt("{\"level\":" + score + "}");
    return Json("/mini/archives/saveRankArchive", {{"rankContents", contents}});
}

std::string ManyHeaders(int count, const std::string& path)
{
    std::string headers;
    for (int i = 0; i < count; ++i)
        headers += "x-field-" + std::to_string(i) + ": " + std::string(4, 'v') + "\r\n";
    return Request("POST", path, headers);
}

/// One refused request: what it sends, the status it must get, the table that must stay empty and a
/// text its answer must name.
struct Hostile
{
    const char* name;
    std::function<std::string()> request;
    int status;
    const char* table;
    const char* named;
};

/// A korvel-server process per backend, started with a seed that also holds a code two players may
/// use, and short header and idle deadlines.
class HostileRequestTest : public BackendFixture
{
protected:
    static constexpr const char* SCARCE_CODE = "SCARCE2027";

    void StartServers(int count = 1)
    {
        db = FreshDatabase();
        if (db.empty())
            GTEST_SKIP() << "PostgreSQL cannot be started here: " << StartError();
        nlohmann::ordered_json seed = nlohmann::ordered_json::parse(std::ifstream(SINKHAVEN_SOURCE_DIR "/server/seed.json"));
        seed["redeemCodes"].push_back({{"redeemCode", SCARCE_CODE}, {"type", 1}, {"actionId", 9}, {"pNum", 2},
                                       {"expireEnd", ""}, {"goodsName", "Gems"}, {"goodsNum", 5}});
        std::ofstream(folder.File("seed.json")) << seed.dump(2);
        for (int i = 0; i < count; ++i)
        {
            servers.push_back(std::make_unique<ServerProcess>(
                db, folder.File("server.log"), folder.File("seed.json"),
                std::vector<std::string>{"--header-timeout", "1", "--idle-timeout", "2", "--threads", "4"}));
            ASSERT_GT(servers.back()->Port(), 0) << servers.back()->FirstLine();
        }
        auto opened = StorageFactory::Open(db, 1);
        ASSERT_TRUE(opened.Ok()) << opened.error;
        storage = std::move(*opened.value);
    }

    int Port(std::size_t server = 0) const { return servers.at(server)->Port(); }

    std::int64_t Rows(const std::string& table, const std::string& where = "1 = 1")
    {
        std::int64_t count = -1;
        storage->Transact([&](StorageSession& session) {
            count = std::stoll(session.Query("SELECT COUNT(*) FROM " + table + " WHERE " + where).at(0).at(0).value_or("-1"));
        });
        return count;
    }

    httplib::Client Client(const std::string& player, std::size_t server = 0) const
    {
        httplib::Client client("127.0.0.1", Port(server));
        client.set_default_headers({{"openid", player}, {"uuid", "u-" + player}});
        client.set_read_timeout(10, 0);
        return client;
    }

    static nlohmann::ordered_json Body(const httplib::Result& result)
    {
        return result ? nlohmann::ordered_json::parse(result->body, nullptr, false) : nlohmann::ordered_json();
    }

    std::string db;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::unique_ptr<Storage> storage;
};

TEST_P(HostileRequestTest, EachHostileRequestIsRefusedStoresNothingAndOthersAreStillServed)
{
    StartServers();
    if (IsSkipped())
        return;
    const std::string big = "99999999999999999999";
    const std::vector<Hostile> table = {
        {"chunked body past 1 MiB", [] { return Chunked(20 * MIB); }, 413, "archive_entries", "1 MiB"},
        {"gzip bomb", [] {
             const auto bytes = Ecryption::GzipEncryptByte(std::string(64 * MIB, ' '));
             return Request("POST", "/app/events/customEventsPro", "Content-Encoding: gzip\r\n",
                            std::string(bytes.begin(), bytes.end()));
         }, 413, "analytics_reports", "inflated"},
        {"deflate bomb", [] {
             return Request("POST", "/mini/events/levelRecord", "Content-Encoding: deflate\r\n",
                            Deflated(std::string(8 * MIB, '{')));
         }, 413, "analytics_reports", "inflated"},
        {"broken gzip", [] { return Request("POST", "/mini/events/adRecord", "Content-Encoding: gzip\r\n", "{}"); }, 400,
         "analytics_reports", "inflate"},
        {"header flood", [] { return ManyHeaders(20000, "/mini/events/saveInviteeData"); }, 431, "analytics_reports",
         "too large"},
        {"too many header fields", [] { return ManyHeaders(80, "/mini/events/saveInviteeData"); }, 431,
         "analytics_reports", "too many"},
        {"two equal lengths", [] { return Request("POST", "/mini/events/adRecord", "Content-Length: 2\r\nContent-Length: 2\r\n", "{}"); },
         400, "analytics_reports", ""},
        {"two different lengths", [] { return Request("POST", "/mini/events/adRecord", "Content-Length: 2\r\nContent-Length: 9\r\n", "{}"); },
         400, "analytics_reports", ""},
        {"length beside chunked", [] {
             return Request("POST", "/mini/events/adRecord", "Content-Length: 7\r\nTransfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n");
         }, 400, "analytics_reports", ""},
        {"score past 10^12", [] { return ScoreOf("1000000000001"); }, 400, "rank_scores", "rankContents.level"},
        {"score below -10^12", [] { return ScoreOf("-1000000000001"); }, 400, "rank_scores", "rankContents.level"},
        {"score of 2^63 - 1", [] { return ScoreOf("9223372036854775807"); }, 400, "rank_scores", "rankContents.level"},
        {"score past 2^64", [] { return ScoreOf("18446744073709551615"); }, 400, "rank_scores", "rankContents.level"},
        {"score text past 64 bits", [big] { return ScoreOf("\"" + big + "\""); }, 400, "rank_scores", "rankContents.level"},
        {"order count past 64 bits", [big] { return Json("/mini/order/unifyCreateOrder", {{"actionId", 1001}, {"count", big}}); },
         400, "orders", "count"},
        {"order count zero", [] { return Json("/mini/order/unifyCreateOrder", {{"actionId", 1001}, {"count", 0}}); }, 400,
         "orders", "count"},
        {"action id past 64 bits", [] {
             return Json("/mini/order/unifyCreateOrder", {{"actionId", std::numeric_limits<std::uint64_t>::max()}});
         }, 400, "orders", "actionId"},
        {"order status past 64 bits", [big] {
             return Request("PUT", "/mini/order/updateOrderStatus?orderSn=KV1&status=" + big + "&sign=" + std::string(32, 'a'));
         }, 400, "orders", "status"},
        {"leaderboard id past 64 bits", [big] {
             return Request("GET", "/mini/archives/getRankArchive?openId=hostile&paramId=" + big);
         }, 400, "rank_scores", "paramId"},
        {"subscription expiry past 64 bits", [big] {
             return Json("/mini/subscribe/subscribeMessage", {{"template_id", "t1"}, {"data", "{}"}, {"expire", big}});
         }, 400, "subscriptions", "expire"},
    };

    // A client that sends its header a line at a time, and a plain client, both for the whole table.
    std::atomic<bool> done{false};
    std::thread slow([&] {
        while (!done)
        {
            RawConnection crawler(Port());
            crawler.Send("GET /tool/time HTTP/1.1\r\n");
            for (int line = 0; line < 20 && !done && crawler.Send("x-slow: 1\r\n"); ++line)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    auto plain = Client("bystander");
    for (const Hostile& hostile : table)
    {
        SCOPED_TRACE(hostile.name);
        RawConnection connection(Port());
        ASSERT_TRUE(connection.Connected());
        connection.Send(hostile.request());
        connection.EndSending();
        const std::string answer = connection.ReadAll();
        ASSERT_GE(answer.size(), 12u);
        EXPECT_EQ(std::atoi(answer.c_str() + 9), hostile.status) << answer.substr(0, 300);
        EXPECT_NE(answer.find(hostile.named), std::string::npos) << answer.substr(0, 300);
        EXPECT_EQ(Rows(hostile.table), 0);
        const auto meanwhile = plain.Get("/mini/login/login?gameVersion=1");
        ASSERT_TRUE(meanwhile);
        EXPECT_EQ(meanwhile->status, 200);
    }
    done = true;
    slow.join();
}

TEST_P(HostileRequestTest, SlowAndIdleConnectionsAreDroppedWithoutStarvingOthers)
{
    StartServers();
    if (IsSkipped())
        return;
    // Far more waiting connections than request workers: none of them holds one.
    std::vector<std::unique_ptr<RawConnection>> idle;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i)
    {
        idle.push_back(std::make_unique<RawConnection>(Port()));
        slow.push_back(std::make_unique<RawConnection>(Port()));
        slow.back()->Send("POST /mini/events/adRecord HTTP/1.1\r\nHost: x\r\n");
    }
    std::atomic<int> served{0};
    std::vector<std::thread> players;
    for (int p = 0; p < 8; ++p)
        players.emplace_back([&, p] {
            auto client = Client("player-" + std::to_string(p));
            for (int i = 0; i < 10; ++i)
                if (const auto answer = client.Get("/mini/login/login?gameVersion=1"); answer && answer->status == 200)
                    ++served;
        });
    for (std::thread& player : players)
        player.join();
    EXPECT_EQ(served.load(), 80);
    // The header deadline (1 s) closes the slow ones, the idle deadline (2 s) the idle ones.
    for (std::size_t i = 0; i < slow.size(); i += 40)
    {
        EXPECT_TRUE(slow[i]->ClosedByPeer()) << "slow connection " << i;
        EXPECT_TRUE(idle[i]->ClosedByPeer()) << "idle connection " << i;
    }
    EXPECT_EQ(Rows("analytics_reports"), 0);
}

TEST_P(HostileRequestTest, AnOrderMovesOnlyForward)
{
    StartServers();
    if (IsSkipped())
        return;
    auto client = Client("buyer");
    const auto created = Body(client.Post("/mini/order/unifyCreateOrder", R"({"actionId":1001})", "application/json"));
    const std::string orderSn = created["data"]["orderSn"].get<std::string>();
    EXPECT_GE(orderSn.size(), 2u + 13u + 24u) << "96 random bits after the time";
    const auto report = [&](int status) {
        const std::string target = "/mini/order/updateOrderStatus?orderSn=" + orderSn + "&status=" + std::to_string(status) +
                                   "&sign=" + OrderService::StatusSign(orderSn, status) + "&channel=1";
        return Body(client.Put(target))["code"].get<int>();
    };
    EXPECT_EQ(report(1), 200) << "ready to bought";
    EXPECT_EQ(report(1), 200) << "a repeated report";
    EXPECT_EQ(report(0), 403) << "bought back to ready";
    EXPECT_EQ(report(4), 200) << "bought to delivered";
    for (int backwards : {0, 1, 2, 3})
        EXPECT_EQ(report(backwards), 403) << "delivered to " << backwards;
    EXPECT_EQ(Rows("orders", "status = 4"), 1);
}

TEST_P(HostileRequestTest, ACodeServesNoMorePlayersThanItsPNumAcrossServers)
{
    StartServers(2);
    if (IsSkipped())
        return;
    constexpr int PLAYERS = 12;
    std::atomic<int> firsts{0};
    std::atomic<int> usedUp{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < PLAYERS; ++p)
        threads.emplace_back([&, p] {
            auto client = Client("racer-" + std::to_string(p), static_cast<std::size_t>(p % 2));
            const std::string target = std::string("/kv/redeem/updateStatus?code=") + SCARCE_CODE +
                                       "&uuid=u&openId=racer-" + std::to_string(p);
            const auto body = Body(client.Get(target));
            if (body["code"] == 200 && body["data"]["redeemStatus"] == 0)
                ++firsts;
            else if (body["code"] == 410)
                ++usedUp;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(firsts.load(), 2);
    EXPECT_EQ(usedUp.load(), PLAYERS - 2);
    EXPECT_EQ(Rows("redemptions"), 2);
    // A player who got it is answered as at his first use (a repeat soon after it), not that it is gone.
    std::string winner;
    storage->Transact([&](StorageSession& session) { winner = *session.Query("SELECT player FROM redemptions")[0][0]; });
    auto client = Client(winner);
    const auto again = Body(client.Get(std::string("/kv/redeem/updateStatus?code=") + SCARCE_CODE + "&uuid=u&openId=" + winner));
    EXPECT_EQ(again["code"], 200);
    EXPECT_EQ(again["data"]["redeemStatus"], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileRequestTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing
