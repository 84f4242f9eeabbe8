/*
 * Drives a running server as the game would, through logins, uploads, orders, redemptions and
 * tracking batches, then reads the same facts back through the admin routes and compares them.
 * Small helpers build the request bodies and paths, and some tests also count database rows to
 * show what was or was not stored. The access test skips the network and hands calls straight to
 * the dispatcher, because it needs peer addresses a local client cannot have. The whole suite runs
 * once for each storage backend.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "base/codec/Ecryption.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using Json = nlohmann::ordered_json;
using KorvelFramework::Utility::Ecryption;
using AdminServiceTest = ServerFixture;

// Creating a code needs this header: the same body posted without it gets 403.
const httplib::Headers CREATE = {{"X-Korvel-Console", "create"}};

// The result is a JSON string holding serialized text, not an object. "v" is itself a string: text
// goes in as it is, anything else is dumped first, so {"value": 3} becomes the text {"value":3},
// which is the form the comparison test expects.
Json Category(const std::string& key, const Json& value)
{
    return Json{{"t", 0}, {"k", key}, {"v", value.is_string() ? value.get<std::string>() : value.dump()}}.dump();
}

/// One upload of the text channel; the version it got.
// Uploads as a device that holds version `held` of the archive; answers the version the server then holds.
int Upload(httplib::Client& client, const Json& batch, int held = 0)
{
    // The batch travels as Base64 of its JSON text inside the outer JSON body.
    const Json body{{"archivesContent", Ecryption::Base64Encrypt(batch.dump())}, {"archivesVersion", held}, {"gameVersion", 1}};
    const auto answer = client.Post("/mini/archives/saveArchives", body.dump(), "application/json");
    // Without an answer this gives -1, which no caller expects as a version. A body that is not
    // JSON or has no numeric version throws and fails the test.
    return answer ? Json::parse(answer->body)["data"]["archivesVersion"].get<int>() : -1;
}

// The goods are the same for every code, and the redeem test expects these very values back: 25
// Gems.
std::string CodeBody(const std::string& code, int uses)
{
    return Json{{"code", code}, {"goodsName", "Gems"}, {"goodsNum", 25}, {"usesAllowed", uses}}.dump();
}

// Nothing is escaped here, so codes and player names must consist of characters that can stand in
// a query as they are.
std::string Redeem(const std::string& code, const std::string& player)
{
    return "/kv/redeem/updateStatus?code=" + code + "&openId=" + player;
}

TEST_P(AdminServiceTest, AnArchiveKeepsItsLastTwentyVersionsAndComparesTwo)
{
    KORVEL_START_SERVER();
    auto client = server->Client("keeper");
    // Upload i is sent as a device holding version i - 1 and must come back as i, so the archive
    // ends at 22. Every upload changes the level; "odd" and "even" take turns with a constant
    // value. With twenty versions kept, 3 to 22 remain.
    for (int i = 1; i <= 22; ++i)
        ASSERT_EQ(Upload(client, {{"save_record:Level Id", Category("save_record:Level Id", Json{{"value", i}})},
                                  {i % 2 ? "odd" : "even", Category(i % 2 ? "odd" : "even", "x")}},
                         i - 1),
                  i);
    const Json archive = Body(client.Get("/admin/api/archives?player=keeper"))["data"];
    ASSERT_EQ(archive["versions"].size(), 20u);
    EXPECT_EQ(archive["versions"][0]["version"], 22);
    EXPECT_EQ(archive["versions"][19]["version"], 3);
    // A version lists the keys its own upload carried, and upload 22 was an even one.
    EXPECT_EQ(archive["versions"][0]["keys"], (Json{"even", "save_record:Level Id"}));
    EXPECT_EQ(archive["version"], 22);
    // The archive merges uploads: it holds the level, "odd" and "even" although no single upload
    // sent more than two keys.
    ASSERT_EQ(archive["content"].size(), 3u);

    // Version 2 had no "odd" yet; 22 has both and a higher level.
    const Json diff = Body(client.Get("/admin/api/archives/diff?player=keeper&gameVersion=1&from=3&to=22"))["data"];
    // Versions 3 and 22 both hold "odd" and "even" with the value "x", so the level is the only
    // difference.
    ASSERT_EQ(diff["changes"].size(), 1u);
    EXPECT_EQ(diff["changes"][0]["key"], "save_record:Level Id");
    EXPECT_EQ(diff["changes"][0]["change"], "changed");
    EXPECT_EQ(diff["changes"][0]["before"]["v"], "{\"value\":3}");
    EXPECT_EQ(diff["changes"][0]["after"]["v"], "{\"value\":22}");
    // Version 2 has dropped out of the kept range and counts as not found, while a version that is
    // no number is a bad request.
    EXPECT_EQ(Code(client.Get("/admin/api/archives/diff?player=keeper&gameVersion=1&from=2&to=22")), 404);
    EXPECT_EQ(Status(client.Get("/admin/api/archives/diff?player=keeper&gameVersion=1&from=x&to=22")), 400);
    EXPECT_EQ(server->Rows("archive_history"), 20);
}

TEST_P(AdminServiceTest, TheConsoleShowsPlayersBoardsAndOrdersAsTheGameSentThem)
{
    KORVEL_START_SERVER();
    auto phone = server->Client("ada");
    auto tablet = server->Client("ada");
    // This replaces the whole default set, so openid is repeated. Two uuids under one openid are
    // what makes ada one player with two devices.
    tablet.set_default_headers({{"openid", "ada"}, {"uuid", "uuid-tablet"}});
    ASSERT_EQ(Status(phone.Get("/mini/login/login?gameVersion=1")), 200);
    ASSERT_EQ(Status(tablet.Get("/mini/login/login?gameVersion=1")), 200);
    ASSERT_EQ(Status(server->Client("bo").Get("/mini/login/login?gameVersion=1")), 200);
    Upload(phone, {{"save_record:Level Id", Category("save_record:Level Id", Json{{"value", 7}})},
                   {"save_record:Currency: Money", Category("save_record:Currency: Money", Json{{"value", 420}})}});
    // The scores are sent out of order on purpose of the ranking: 50, 40, 30 must give bo, cy,
    // ada, which puts cy at rank 2. Guangdong has two players with 30 + 50 = 80.
    for (const auto& [player, score, province] : {std::tuple{"ada", 30, "Guangdong"}, {"bo", 50, "Guangdong"}, {"cy", 40, "Hubei"}})
    {
        const Json scores{{"level", score}};
        const Json body{{"rankContents", Ecryption::Base64Encrypt(scores.dump())}, {"province", province}};
        ASSERT_EQ(Code(server->Client(player).Post("/mini/archives/saveRankArchive", body.dump(), "application/json")), 200);
    }
    const Json order = Body(phone.Post("/mini/order/unifyCreateOrder", Json{{"actionId", 1001}}.dump(), "application/json"));
    const std::string sn = order["data"]["orderSn"];
    // The signature is the MD5 of the MD5 text of the order number followed directly by the status
    // digit, here "1".
    ASSERT_EQ(Code(phone.Put("/mini/order/updateOrderStatus?orderSn=" + sn + "&status=1&sign=" +
                             Ecryption::MD5HashString(Ecryption::MD5HashString(sn + "1")))),
              200);

    auto admin = server->Client("console");
    const Json players = Body(admin.Get("/admin/api/players"))["data"];
    // Only ada and bo logged in. A score alone, as cy sent, does not put anyone on this list.
    ASSERT_EQ(players.size(), 2u);
    // The order of the list is not part of the check, so ada is looked up in either place.
    const Json& ada = players[0]["player"] == "ada" ? players[0] : players[1];
    EXPECT_EQ(ada["devices"], 2);
    EXPECT_EQ(ada["logins"], 2);
    EXPECT_EQ(ada["level"], 7);
    EXPECT_EQ(ada["money"], 420);

    const Json boards = Body(admin.Get("/admin/api/leaderboards?player=cy"))["data"];
    ASSERT_EQ(boards["boards"].size(), 1u);
    const Json& level = boards["boards"][0];
    ASSERT_EQ(level["rows"].size(), 3u);
    EXPECT_EQ(level["rows"][0]["player"], "bo");
    EXPECT_EQ(level["rows"][2]["player"], "ada");
    EXPECT_EQ(level["player"]["rank"], 2);
    ASSERT_EQ(boards["provinces"][0]["rows"].size(), 2u);
    EXPECT_EQ(boards["provinces"][0]["rows"][0], (Json{{"province", "Guangdong"}, {"players", 2}, {"sum", 80}}));

    const Json orders = Body(admin.Get("/admin/api/orders"))["data"];
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["status"], "paid");
    // The order was moved to status 1 and no further, so it shows as paid and still to be
    // delivered.
    EXPECT_EQ(orders[0]["undelivered"], true);
    EXPECT_EQ(orders[0]["player"], "ada");
}

TEST_P(AdminServiceTest, ACodeMadeInTheConsoleServesAsManyPlayersAsItAllows)
{
    KORVEL_START_SERVER();
    auto admin = server->Client("console");
    // Without the console's own header no page of another site can make one.
    EXPECT_EQ(Status(admin.Post("/admin/api/redeem-codes", CodeBody("GIFT-FOR-TWO", 2), "application/json")), 403);
    EXPECT_EQ(Code(admin.Post("/admin/api/redeem-codes", CREATE, CodeBody("GIFT-FOR-TWO", 2), "application/json")), 200);
    // Each of the next four bodies is refused for one reason of its own: a code that was just
    // made, a code the console may not make, zero uses, and a code of five characters. The header
    // is present each time, so the answer is 400 and not 403.
    EXPECT_EQ(Status(admin.Post("/admin/api/redeem-codes", CREATE, CodeBody("GIFT-FOR-TWO", 2), "application/json")), 400);
    EXPECT_EQ(Status(admin.Post("/admin/api/redeem-codes", CREATE, CodeBody("HOLEGROWS", 2), "application/json")), 400);
    EXPECT_EQ(Status(admin.Post("/admin/api/redeem-codes", CREATE, CodeBody("GIFT-NONE", 0), "application/json")), 400);
    EXPECT_EQ(Status(admin.Post("/admin/api/redeem-codes", CREATE, CodeBody("SHORT", 1), "application/json")), 400);

    auto game = server->Client();
    const Json first = Body(game.Get(Redeem("GIFT-FOR-TWO", "p1")));
    EXPECT_EQ(first["data"]["redeemStatus"], 0);
    EXPECT_EQ(first["data"]["goodsName"], "Gems");
    EXPECT_EQ(first["data"]["goodsNum"], 25);
    // Status 0 marks a player's first redemption and 1 a repeat. The repeat takes up no use, which
    // is why p2 still gets the second of the two and p3 is the first to find the code used up.
    EXPECT_EQ(Body(game.Get(Redeem("GIFT-FOR-TWO", "p1")))["data"]["redeemStatus"], 1);
    EXPECT_EQ(Body(game.Get(Redeem("GIFT-FOR-TWO", "p2")))["data"]["redeemStatus"], 0);
    EXPECT_EQ(Code(game.Get(Redeem("GIFT-FOR-TWO", "p3"))), 410);
    // A player who already redeemed is told so even after the last use is gone, rather than
    // getting the 410 that p3 got.
    EXPECT_EQ(Body(game.Get(Redeem("GIFT-FOR-TWO", "p2")))["data"]["redeemStatus"], 1);

    const Json codes = Body(admin.Get("/admin/api/redeem-codes"))["data"];
    // One create succeeded, yet three codes are listed: the other two were there already and come
    // first. The first of them has null instead of a number of uses.
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[2]["code"], "GIFT-FOR-TWO");
    EXPECT_EQ(codes[2]["source"], "console");
    EXPECT_EQ(codes[2]["usesAllowed"], 2);
    EXPECT_EQ(codes[2]["uses"].size(), 2u);
    EXPECT_EQ(codes[0]["usesAllowed"], nullptr);
}

TEST_P(AdminServiceTest, RacingPlayersNeverUseACodeMoreOftenThanItAllows)
{
    KORVEL_START_SERVER();
    ASSERT_EQ(Code(server->Client().Post("/admin/api/redeem-codes", CREATE, CodeBody("GIFT-FOR-THREE", 3), "application/json")),
              200);
    std::atomic<int> firsts{0};
    std::vector<std::thread> threads;
    // Ten players compete for three uses, each over a client of its own. The index is captured by
    // value because the loop changes it while the threads run.
    for (int i = 0; i < 10; ++i)
        threads.emplace_back([&, i] {
            auto client = server->Client();
            const Json answer = Body(client.Get(Redeem("GIFT-FOR-THREE", "racer" + std::to_string(i))));
            // The code is tested first so that "data" is not read from a refusal, which need not
            // have the fields.
            if (answer["code"] == 200 && answer["data"]["redeemStatus"] == 0)
                ++firsts;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(firsts.load(), 3);
    // The stored rows must agree with the answers: no redemption may be recorded beyond the three
    // that were told they were first.
    EXPECT_EQ(server->Rows("redemptions"), 3);
}

TEST_P(AdminServiceTest, RefusedBatchesAndRealNameChecksAreKeptWithoutSecrets)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    // The inner braces make one event object and the braces around it an array, so the batch
    // carries a single "$login" event.
    const std::string batch = Json{{"$uid", "u1"}, {"$events", {{{"$action", "$login"}}}}}.dump();
    EXPECT_EQ(Status(client.Post("/v1/track/sinkhaven-local", {{"sign", "0123"}}, batch, "application/json")), 403);
    EXPECT_EQ(Status(client.Post("/v1/track/nobody", {{"sign", "0123"}}, batch, "application/json")), 404);
    // The accepted signature is the MD5 of the exact body text followed by the app's key, so the
    // batch is dumped once and the same string is both signed and sent.
    EXPECT_EQ(Status(client.Post("/v1/track/sinkhaven-local",
                                 {{"sign", Ecryption::MD5HashString(batch + "local-tracking-key")}}, batch, "application/json")),
              200);
    // The two numbers agree in their first 17 characters and differ only in the last, and only the
    // one ending in X passes.
    for (const char* number : {"11010519491231002X", "110105194912310021"})
        client.Post("/app/antiAddiction/authenticationCheck", Json{{"idNum", number}, {"realName", "Li Lei"}}.dump(),
                    "application/json");

    auto admin = server->Client("console");
    const Json tracking = Body(admin.Get("/admin/api/tracking"))["data"];
    ASSERT_EQ(tracking["refused"].size(), 2u);
    // Refusals come newest first: the unknown app was tried second and stands at index 0.
    EXPECT_EQ(tracking["refused"][0]["appId"], "nobody");
    EXPECT_EQ(tracking["refused"][0]["reason"], "unknown app");
    EXPECT_EQ(tracking["refused"][1]["status"], 403);
    EXPECT_EQ(tracking["refused"][1]["actions"], Json{"$login"});
    ASSERT_EQ(tracking["events"].size(), 1u);
    ASSERT_EQ(tracking["perMinute"].size(), 60u);
    // The sixty entries run from the oldest minute to the newest, so the one accepted event is
    // counted at index 59.
    EXPECT_EQ(tracking["perMinute"][59]["events"], 1);

    const Json checks = Body(admin.Get("/admin/api/realname-checks"))["data"];
    ASSERT_EQ(checks.size(), 2u);
    // Of the 18 characters only the first two and last two stay readable.
    EXPECT_EQ(checks[1]["number"], "11**************2X");
    EXPECT_EQ(checks[1]["result"], "passed, adult");
    EXPECT_EQ(checks[0]["result"].get<std::string>().rfind("refused: ", 0), 0u);
    // 1949 is part of both numbers but lies in the masked stretch, so finding it would mean a
    // number was stored in the clear.
    EXPECT_EQ(server->Rows("realname_checks", "masked_number LIKE '%1949%' OR result LIKE '%Li Lei%'"), 0);
}

TEST_P(AdminServiceTest, TheRequestLogKeepsPathsAndQueryNamesButNoValues)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    client.Get("/tool/time?secret=hunter2&b=1");
    client.Get("/admin/api/players");
    client.Get("/no/such/path");
    const Json all = Body(client.Get("/admin/api/requests"))["data"];
    // Three requests were sent but two are listed, since calls to the admin routes are left out.
    ASSERT_EQ(all["requests"].size(), 2u);
    EXPECT_EQ(all["requests"][0]["path"], "/no/such/path");
    EXPECT_EQ(all["requests"][0]["status"], 404);
    // Of the query only the names are kept, with b ahead of secret although they were sent the
    // other way round.
    EXPECT_EQ(all["requests"][1]["path"], "/tool/time?b&secret");
    EXPECT_EQ(all["requests"][1]["method"], "GET");
    const int last = all["last"];
    client.Get("/tool/time");
    const Json newer = Body(client.Get("/admin/api/requests?after=" + std::to_string(last)))["data"];
    ASSERT_EQ(newer["requests"].size(), 1u);
    // The next number follows directly on the last one seen, so the admin requests in between used
    // up none.
    EXPECT_EQ(newer["requests"][0]["sequence"], last + 1);
}

TEST_P(AdminServiceTest, ThePeerAddressDecidesWhoIsLetIn)
{
    KORVEL_START_SERVER();
    for (const std::string path : {"/admin/api/players", "/admin/api/tracking", "/admin/api/requests", "/console/",
                                   "/console/console.js", "/admin/api/no-such-route"})
    {
        // A peer that is let in learns that the route does not exist; a refused one gets 401 for
        // it as for the real ones, so access is decided before the route is looked up.
        const int allowed = path.ends_with("no-such-route") ? 404 : 200;
        Call call;
        call.method = "GET";
        call.path = path;
        call.headers["host"] = "127.0.0.1:8787";
        call.peer = "127.0.0.1";
        EXPECT_EQ(server->Server().Dispatch(call).status, allowed) << path;
        // The Host header stays a loopback one, which leaves the peer address as the only
        // difference between the two dispatches.
        call.peer = "192.0.2.7";
        EXPECT_EQ(server->Server().Dispatch(call).status, 401) << path;
    }
    Call create;
    create.method = "POST";
    create.path = "/admin/api/redeem-codes";
    // The console header and a local Host are both in place, so the refusal can only come from the
    // peer. The row count then shows that the code was not created.
    create.headers = {{"host", "localhost"}, {"x-korvel-console", "create"}};
    create.body = CodeBody("FROM-AFAR-01", 1);
    create.peer = "10.1.2.3";
    EXPECT_EQ(server->Server().Dispatch(create).status, 401);
    EXPECT_EQ(server->Rows("console_redeem_codes"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing
