/*
 * Saves scores over HTTP and reads them back as a player leaderboard and as a board summed by
 * province, on both database backends. Save wraps the scores for upload, and the paramId of the
 * later query picks the board: 1 ranks players, 2 groups provinces. Each player saves through a
 * client of his own, since the client carries the identity under which a score is kept.
 */
#include <gtest/gtest.h>

#include "base/codec/Ecryption.h"
#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using KorvelFramework::Utility::Ecryption;
using RankServiceTest = ServerFixture;

// Uploads scores as Base64 around their JSON text. City and province go along only when a province
// is given, so the other tests save without a location.
httplib::Result Save(httplib::Client& client, const nlohmann::ordered_json& scores, const std::string& province = "")
{
    nlohmann::ordered_json body{{"rankContents", Ecryption::Base64Encrypt(scores.dump())}};
    body["userName"] = "name";
    body["avatar"] = "http://127.0.0.1/images/avatar.png";
    if (!province.empty())
    {
        body["city"] = "city";
        body["province"] = province;
    }
    return client.Post("/mini/archives/saveRankArchive", body.dump(), "application/json");
}

TEST_P(RankServiceTest, LeaderboardRanksTheLatestScoreOfEachPlayerBestFirst)
{
    KORVEL_START_SERVER();
    for (const auto& [player, score] : std::vector<std::pair<std::string, int>>{{"a", 70}, {"b", 90}, {"c", 80}})
    {
        auto client = server->Client(player);
        ASSERT_EQ(Code(Save(client, {{"level", score}})), 200);
    }
    auto a = server->Client("a");
    // This replaces the 70 that a saved first, so the board reads a 95, b 90, c 80; with the old
    // score a would be last.
    ASSERT_EQ(Code(Save(a, {{"level", "95"}})), 200) << "a decimal text counts as a score too";
    // Client a asks for openId c: userInfo follows the openId in the query and not the client that
    // sends it.
    const auto answer = a.Get("/mini/archives/getRankArchive?openId=c&paramId=1");
    ASSERT_EQ(Code(answer), 200);
    const auto data = Body(answer)["data"];
    ASSERT_EQ(data["rankList"].size(), 3u);
    EXPECT_EQ(data["rankList"][0]["openId"], "a");
    EXPECT_EQ(data["rankList"][0]["value"], "95");
    // Ranks count from one, so the entry at index 2 has rank 3.
    EXPECT_EQ(data["rankList"][2]["rank"], 3);
    EXPECT_EQ(data["userInfo"]["openId"], "c");
    EXPECT_EQ(data["userInfo"]["rank"], 3);
}

TEST_P(RankServiceTest, ProvinceBoardsSumAndCountAndTheLocationComesFromTheSeed)
{
    KORVEL_START_SERVER();
    for (const auto& [player, province] : std::vector<std::pair<std::string, std::string>>{{"a", "广东省"}, {"b", "广东省"}, {"c", "浙江省"}})
    {
        auto client = server->Client(player);
        ASSERT_EQ(Code(Save(client, {{"level", 10}}, province)), 200);
    }
    auto client = server->Client("a");
    const auto data = Body(client.Get("/mini/archives/getRankArchive?openId=a&paramId=2"))["data"];
    ASSERT_EQ(data.size(), 2u);
    // The province with the sum 20 is expected ahead of the one with 10.
    EXPECT_EQ(data.begin().key(), "广东省");
    EXPECT_EQ(data["广东省"]["count"], 2);
    EXPECT_EQ(data["广东省"]["sum"], 20);
    EXPECT_EQ(data["浙江省"]["sortSum"], 10);
    // The location is one text with brackets in it, not a JSON array.
    EXPECT_EQ(Body(client.Get("/mini/archives/getProvinceByIp"))["data"], "[中国,广东省,深圳市]");
}

TEST_P(RankServiceTest, MalformedScoresAre400s)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    EXPECT_EQ(Status(Save(client, {{"level", "ninety"}})), 400);
    // A fraction is refused, although a whole number written as text is accepted.
    EXPECT_EQ(Status(Save(client, {{"level", 1.5}})), 400);
    EXPECT_EQ(Status(client.Post("/mini/archives/saveRankArchive", R"({"rankContents":"!!"})", "application/json")), 400);
    EXPECT_EQ(Status(client.Get("/mini/archives/getRankArchive?openId=a")), 400);
    const auto board = Body(client.Get("/mini/archives/getRankArchive?openId=player-one&paramId=1"))["data"];
    EXPECT_TRUE(board["rankList"].empty());
    // Rank 0 marks a player who is not on the board; none of the refused saves may have put him
    // there.
    EXPECT_EQ(board["userInfo"]["rank"], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RankServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing
