/*
 * Exercises the HTTP layer in front of the router: body limits, decompression, error envelopes,
 * the request log and parallel clients, mostly through a running server and its database. The log
 * tests make sure that one line is written per request and that no identifying value or line break
 * gets into it. The last test works on a bare HttpFrontend, which goes through Bind, Run and Stop,
 * and checks that a Stop is not lost when it comes before or during the start of Run.
 */
#include <regex>
#include <thread>

#include <gtest/gtest.h>
#include <zlib.h>

#include "base/Log.h"
#include "base/codec/Ecryption.h"
#include "server/http/HttpFrontend.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using KorvelFramework::Utility::Ecryption;
using HttpFrontendTest = ServerFixture;

FrontendSettings TwoWorkers()
{
    FrontendSettings settings;
    settings.workers = 2;
    return settings;
}

TEST_P(HttpFrontendTest, OversizedBodiesAreRefusedWithAnEnvelope)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    // One byte over 1 MiB. The refusal must appear both as the HTTP status and as the code inside
    // the envelope.
    const auto large = client.Post("/mini/archives/saveArchives", std::string(1024 * 1024 + 1, 'x'), "application/json");
    EXPECT_EQ(Status(large), 413);
    EXPECT_EQ(Code(large), 413);
    const auto limit = client.Post("/mini/archives/saveArchives", std::string(1024 * 1024, 'x'), "application/json");
    EXPECT_EQ(Status(limit), 400) << "a body of exactly 1 MiB is read (and refused as garbage)";
    EXPECT_EQ(server->Rows("archive_entries"), 0);
}

TEST_P(HttpFrontendTest, AGzipOrDeflateBodyIsInflatedBeforeItIsRead)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    const auto gzip = Ecryption::GzipEncryptByte(R"({"level":"gzip"})");
    EXPECT_EQ(Code(client.Post("/mini/events/levelRecord", {{"Content-Encoding", "gzip"}}, std::string(gzip.begin(), gzip.end()),
                               "application/json")),
              200);
    // A zlib stream, and the raw deflate data (a gzip stream without its 10-byte header and 8-byte
    // trailer) some clients send under the same name.
    const std::string text = R"({"level":"gzip"})";
    // compressBound gives only an upper limit. compress2 puts the true length into size, and the
    // string is cut to it so that no padding bytes are sent after the stream.
    std::string zlib(compressBound(text.size()), '\0');
    uLongf size = zlib.size();
    compress2(reinterpret_cast<Bytef*>(zlib.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    zlib.resize(size);
    const std::string raw(gzip.begin() + 10, gzip.end() - 8);
    // The encoding name is written with a capital here, so it must be matched without regard to
    // case.
    for (const std::string& deflated : {zlib, raw})
        EXPECT_EQ(Code(client.Post("/mini/events/levelRecord", {{"Content-Encoding", "Deflate"}}, deflated, "application/json")),
                  200);
    // One row each for the gzip, zlib and raw deflate bodies. The search finds the word only if
    // the inflated text was stored.
    EXPECT_EQ(server->Rows("analytics_reports", "body LIKE '%gzip%'"), 3);
    EXPECT_EQ(Status(client.Post("/mini/events/levelRecord", {{"Content-Encoding", "br"}}, "{}", "application/json")), 415);
}

TEST_P(HttpFrontendTest, UnknownPathsAndMethodsGetEnvelopes)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    EXPECT_EQ(Code(client.Get("/mini/nothing/here")), 404);
    // A known path with the wrong method gives 405, which sets it apart from the unknown path
    // above.
    EXPECT_EQ(Status(client.Get("/mini/archives/saveArchives")), 405);
    EXPECT_EQ(Code(client.Delete("/mini/login/login")), 405);
}

TEST_P(HttpFrontendTest, OneLogLinePerRequestWithoutIdentifyingValues)
{
    KORVEL_START_SERVER();
    base::LogCapture capture;
    auto client = server->Client("OPENID-SECRET-1");
    client.set_default_headers({{"openid", "OPENID-SECRET-1"}, {"uuid", "UUID-SECRET-2"}, {"umid", "UMID-SECRET-3"},
                                {"userTag", "TAG-SECRET-4"}});
    client.Get("/mini/login/login?gameVersion=1");
    client.Get("/kv/redeem/updateStatus?code=CODE-SECRET-5&uuid=UUID-SECRET-2&openId=OPENID-SECRET-1");
    client.Put("/mini/order/updateOrderStatus?orderSn=KV1&status=1&sign=SIGN-SECRET-6SIGN-SECRET-6SIGN-SE");
    client.Post("/app/antiAddiction/authenticationCheck", R"({"idNum":"11010519491231002X","realName":"NAME-SECRET-7"})",
                "application/json");
    client.Post("/v1/track/sinkhaven-local", {{"sign", "SIGN-SECRET-8"}}, "{}", "application/json");
    server.reset(); // waits for every request's log line
    // The path part allows no question mark, so a line that logged a query would not match and the
    // count would fall short of five. The time is either milliseconds with one decimal or a dash.
    const std::regex line(R"((GET|POST|PUT) /[A-Za-z0-9/._-]* [0-9]{3} ([0-9]+\.[0-9]ms|-))");
    int requests = 0;
    for (const std::string& text : capture.Lines())
    {
        for (const char* secret : {"SECRET", "11010519491231002X"})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
        if (std::regex_match(text, line))
            ++requests;
    }
    EXPECT_EQ(requests, 5);
}

TEST_P(HttpFrontendTest, ConcurrentClientsAllGetTheirAnswers)
{
    KORVEL_START_SERVER();
    constexpr int CLIENTS = 12;
    constexpr int EACH = 10;
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < CLIENTS; ++c)
        threads.emplace_back([&, c] {
            auto client = server->Client("player-" + std::to_string(c));
            for (int i = 0; i < EACH; ++i)
            {
                const std::string key = "k" + std::to_string(i);
                // Each upload brings a key of its own, so no entry replaces another and 12 players
                // with 10 uploads leave 120 rows.
                const nlohmann::ordered_json batch{{key, nlohmann::ordered_json{{"t", 1}, {"k", key}, {"v", i}}.dump()}};
                // Each upload at the version the one before it left (i + 1).
                const nlohmann::ordered_json body{{"archivesVersion", std::to_string(i + 1)}, {"gameVersion", "1"},
                                                  {"archivesContent", Ecryption::Base64Encrypt(batch.dump())}};
                // The login has to succeed before the upload is tried, and a round counts only
                // when both do.
                if (Code(client.Get("/mini/login/login?gameVersion=1")) == 200 &&
                    Code(client.Post("/mini/archives/saveArchives", body.dump(), "application/json")) == 200)
                    ++ok;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ok.load(), CLIENTS * EACH);
    EXPECT_EQ(server->Rows("archive_entries"), CLIENTS * EACH);
    // A player's first upload is sent at version 1 and each adds one, so ten end at 11. Taking the
    // minimum shows that no player fell behind.
    EXPECT_EQ(server->Value("SELECT MIN(version) FROM archive_versions"), std::to_string(EACH + 1));
}

TEST(HttpFrontendLogTest, ALoggedPathCannotForgeALine)
{
    // The line break becomes a question mark, so the made-up request stays inside the one logged
    // line. Long paths are cut to 200 characters.
    EXPECT_EQ(HttpFrontend::LoggedPath("/a\nGET /forged 200 1.0ms"), "/a?GET /forged 200 1.0ms");
    EXPECT_EQ(HttpFrontend::LoggedPath(std::string(500, 'x')).size(), 200u);
}

// A signal can stop the server in the moment between its start-up line and its accept loop; such a
// stop must not be lost, or the process never exits.
TEST(HttpFrontendStopTest, AStopBeforeOrRightAfterRunStartsEndsIt)
{
    const Router router;
    {
        HttpFrontend early(router, TwoWorkers());
        // Port 0 lets the system choose a free port, and Bind returns the one it got.
        ASSERT_GT(early.Bind("127.0.0.1", 0), 0);
        early.Stop();
        EXPECT_TRUE(early.Run()) << "a Run after Stop returns at once";
    }
    for (int round = 0; round < 50; ++round)
    {
        HttpFrontend frontend(router, TwoWorkers());
        ASSERT_GT(frontend.Bind("127.0.0.1", 0), 0);
        // Nothing makes Stop wait for Run, so it may come before, during or after the start of the
        // accept loop; fifty rounds give different timings a chance. If a Stop were lost, join
        // would never return.
        std::thread serving([&] { frontend.Run(); });
        frontend.Stop();
        serving.join();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, HttpFrontendTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing
