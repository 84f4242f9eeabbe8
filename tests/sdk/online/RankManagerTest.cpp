/*
 * Exercises the rank service against a scripted server: scores going out, boards and province
 * totals coming back, and the look-up of the player's city and province. A test sets an answer for
 * a path, starts a call through Ranks() and pumps until its callback has run, then compares what
 * the callback got with the requests the server recorded. Store and Get wrap that cycle for scores
 * and boards. The service is a singleton, so cached boards and the known place carry over from
 * call to call within a test, and several tests count requests to prove it.
 */
#include "sdk/online/RankManager.h"

#include <map>

#include "base/codec/Ecryption.h"
#include "engine/core/SceneObject.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/KVEditor.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using Json = nlohmann::ordered_json;
using KorvelFramework::Utility::Ecryption;

// Each path is used both to set an answer and to find the requests sent. The query is no part of
// the match: BOARD also finds a target that goes on with "?openId=...".
constexpr const char* SAVE = "/mini/archives/saveRankArchive";
constexpr const char* BOARD = "/mini/archives/getRankArchive";
constexpr const char* IP = "/mini/archives/getProvinceByIp";

class RankManagerTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Server().Set(SAVE, R"({"code":200,"msg":"ok"})");
        Server().Set(IP, R"({"code":200,"msg":"","data":"[中国,浙江,杭州]"})");
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVEditor>();
        editor->Init();
        // Makes this editor the active platform; the tests expect its platform in the request
        // header and its open id in the board query.
        Manager().SetSDK(editor);
    }
    void TearDown() override
    {
        // The online services end while the fixture is still up, the reverse of the set-up order.
        ShutdownOnlineServices();
        SdkFixture::TearDown();
    }
    RankManager& Ranks() { return RankManager::GetInstance(); }

    /// Runs `start(suc, fail)` to its one answer: "" on success or the failure message.
    std::string Store(const std::function<void(RankManager::Done, RankManager::Fail)>& start)
    {
        int answers = 0;
        std::string message = "<none>";
        start([&] { ++answers, message.clear(); }, [&](const std::string& text) { ++answers, message = text; });
        EXPECT_TRUE(RunUntil([&] { return answers > 0; }));
        // Keeps running after the first answer, so a second callback that comes late still breaks
        // the count of one below.
        Settle();
        EXPECT_EQ(answers, 1);
        return message;
    }

    // What one GetRank call answered. The callbacks fill either `data` or `error`, and `answers`
    // counts both kinds.
    struct Board
    {
        int answers = 0;
        std::optional<RankData> data;
        std::string error;
    };
    // Asks for board `id` with the player's own score in `self`; the tests pass -1 to get the
    // board as it was served.
    Board Get(int id, long long self)
    {
        Board board;
        Ranks().GetRank(
            id, self,
            [&](const RankData& data) {
                ++board.answers;
                board.data = data;
            },
            [&](const std::string& text) {
                ++board.answers;
                board.error = text;
            });
        EXPECT_TRUE(RunUntil([&] { return board.answers > 0; }));
        Settle();
        return board;
    }

    // Builds an answer with rows a, b and c worth 90, 80 and `third`. Values are text, as the
    // service receives them, so `third` can also be something that is no number. Without
    // `withSelf` the answer has no "userInfo" member at all.
    static std::string Served(bool withSelf = true, const char* third = "70")
    {
        Json rows = Json::array();
        const std::pair<const char*, const char*> served[] = {{"a", "90"}, {"b", "80"}, {"c", third}};
        for (const auto& [id, value] : served)
            rows.push_back(Json{{"value", value}, {"openId", id}, {"userName", id}});
        Json data{{"rankList", rows}};
        if (withSelf)
            data["userInfo"] = Json{{"value", "0"}, {"openId", "me"}, {"userName", "Me"}};
        return Json{{"code", 200}, {"msg", ""}, {"data", data}}.dump();
    }

    // Writes each row as value#rank, so "85#2" is a score of 85 in second place and one comparison
    // covers order, values and ranks.
    static std::vector<std::string> Values(const RankData& data)
    {
        std::vector<std::string> values;
        for (const RankInfos& row : data.rankList)
            values.push_back(row.value + "#" + std::to_string(row.rank));
        return values;
    }

    KVEditor* editor = nullptr;
};

TEST_F(RankManagerTest, AScoreIsStoredAsBase64OfItsJsonWithItsExtraText)
{
    EXPECT_EQ(Store([&](auto suc, auto fail) { Ranks().SetRank("best", 120, suc, fail); }), "");
    EXPECT_EQ(Store([&](auto suc, auto fail) { Ranks().SetRank("best", 7, "skin=3", suc, fail); }), "");
    const auto sent = Server().RequestsTo(SAVE);
    ASSERT_EQ(sent.size(), 2u);
    // The whole body is compared, which also shows that a score without extra text sends no
    // "extendField".
    EXPECT_EQ(sent[0].body, R"({"rankContents":")" + Ecryption::Base64Encrypt(R"({"best":120})") + R"("})");
    EXPECT_EQ(Json::parse(sent[1].body)["extendField"], "skin=3");
    EXPECT_EQ(sent[0].Header("platform"), editor->GetPlatform());

    // The refusal is in the JSON "code"; the failure text names the call and that code, not the
    // server's "msg".
    Server().Set(SAVE, R"({"code":500,"msg":"no"})");
    EXPECT_EQ(Store([&](auto suc, auto fail) { Ranks().SetRank("best", 1, suc, fail); }),
              "saveRankArchive fail code:500");
}

TEST_F(RankManagerTest, AScoreWithUserInfoCarriesTheNameAndTheLocationLookedUpOnce)
{
    SDKConfig::SetRankWithLocation = true;
    EXPECT_EQ(Store([&](auto suc, auto fail) { Ranks().SetRankWithUserInfo("best", 3, suc, fail); }), "");
    EXPECT_EQ(Store([&](auto suc, auto fail) { Ranks().SetRankWithUserInfo("best", 4, suc, fail); }), "");
    EXPECT_EQ(Server().RequestsTo(IP).size(), 1u);
    // Takes the second score, the one sent without a look-up of its own, so its city and province
    // must come from what the first one kept.
    const Json body = Json::parse(Server().RequestsTo(SAVE).at(1).body);
    std::vector<std::string> members;
    for (const auto& [key, value] : body.items())
        members.push_back(key);
    // The ordered JSON type keeps members as they were sent, so this checks their order too.
    EXPECT_EQ(members, (std::vector<std::string>{"rankContents", "userName", "avatar", "city", "province"}));
    EXPECT_EQ(body["userName"], "Test NickName");
    // The look-up answers with country, province and city in one bracketed text: the second part
    // becomes the province and the third the city.
    EXPECT_EQ(body["city"], "杭州");
    EXPECT_EQ(body["province"], "浙江");
    EXPECT_EQ(KV::Storager().GetString("rank_city", ""), "杭州");
    EXPECT_EQ(KV::Storager().GetString("rank_province", ""), "浙江");

    // Both the service's city and the stored one are emptied, which forces a new look-up. Its
    // answer stops after the province, so the call fails and the count of saved scores stays at 2.
    Ranks().SetCity("");
    KV::Storager().SetString("rank_city", "");
    Server().Set(IP, R"({"code":200,"msg":"","data":"[中国,浙江]"})");
    EXPECT_NE(Store([&](auto suc, auto fail) { Ranks().SetRankWithUserInfo("best", 5, suc, fail); }), "");
    EXPECT_EQ(Server().RequestsTo(SAVE).size(), 2u);
}

TEST_F(RankManagerTest, ABoardIsFetchedOnceAndReRankedOnACopy)
{
    Server().Set(BOARD, Served());
    const Board served = Get(4, -1);
    ASSERT_TRUE(served.data);
    // With -1 no ranking is done, and the rows keep rank 0.
    EXPECT_EQ(Values(*served.data), (std::vector<std::string>{"90#0", "80#0", "70#0"}));
    EXPECT_EQ(screens->loadingShown, 1);
    EXPECT_EQ(screens->loadingHidden, 1);
    EXPECT_EQ(Server().RequestsTo(BOARD).at(0).target,
              "/mini/archives/getRankArchive?openId=" + editor->GetOpenId() + "&paramId=4");

    // 85 goes in between 90 and 80. The board keeps its served length of three, so 70 drops off,
    // and ranks count from 1.
    const Board up = Get(4, 85);
    ASSERT_TRUE(up.data);
    EXPECT_EQ(Values(*up.data), (std::vector<std::string>{"90#1", "85#2", "80#3"}));
    EXPECT_EQ(up.data->userInfo->rank, 2);
    const Board down = Get(4, 10);  // the cache still holds the served board
    EXPECT_EQ(Values(*down.data), (std::vector<std::string>{"90#1", "80#2", "70#3"}));
    // 10 would come fourth on a board of three, so the player has no row in the list and gets rank
    // 10000.
    EXPECT_EQ(down.data->userInfo->rank, 10000);
    EXPECT_EQ(Server().RequestsTo(BOARD).size(), 1u);
    // The two re-ranked answers came from the cache and showed no loading screen.
    EXPECT_EQ(screens->loadingShown, 1);
    EXPECT_TRUE(Ranks().HasCache(4));
    Ranks().ClearCache(4);
    EXPECT_FALSE(Ranks().HasCache(4));
}

TEST_F(RankManagerTest, ABoardThatCannotBeReRankedFailsCleanly)
{
    // Three ways to fail: a row whose value is no number when 50 has to be placed among the rows,
    // an answer without "data", and text that is not JSON.
    const std::pair<std::string, long long> cases[] = {
        {Served(true, "lots"), 50}, {R"({"code":200,"msg":""})", -1}, {"not json", -1}};
    int id = 10;
    for (const auto& [answer, self] : cases)
    {
        Server().Set(BOARD, answer);
        // A new id for each case keeps an earlier board in the cache from answering.
        const Board board = Get(++id, self);
        EXPECT_EQ(board.answers, 1) << answer;
        EXPECT_FALSE(board.data) << answer;
        EXPECT_FALSE(board.error.empty()) << answer;
    }
    // The loading screen must be taken down after failures as well.
    EXPECT_EQ(screens->loadingHidden, screens->loadingShown);
}

TEST_F(RankManagerTest, APlayerWithoutARowIsRankedAsANewRowOfHisOwn)
{
    const std::string empty = R"({"code":200,"msg":"","data":{"userInfo":null,"rankList":[]}})";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {empty, {}},  // nobody on the board: the player is cut off like any row past the served size
        {Served(false), {"90#1", "85#2", "80#3"}},
    };
    int id = 30;
    for (const auto& [answer, expected] : cases)
    {
        Server().Set(BOARD, answer);
        // Fetches the board first, and shows that a missing or null "userInfo" is no error by
        // itself.
        const Board asServed = Get(++id, -1);
        ASSERT_TRUE(asServed.data) << answer;
        const Board board = Get(id, 85);
        ASSERT_TRUE(board.data) << answer;
        EXPECT_EQ(Values(*board.data), expected);
        ASSERT_TRUE(board.data->userInfo);
        EXPECT_EQ(board.data->userInfo->openId, editor->GetOpenId());
        // An empty board has a served length of 0, so even the only player is cut off and gets
        // 10000; among 90, 80 and 70 his 85 is second.
        EXPECT_EQ(board.data->userInfo->rank, expected.empty() ? 10000 : 2);
    }
}

// The open id travels as one query value whatever it holds.
TEST_F(RankManagerTest, TheBoardQueryCarriesAnyOpenIdWhole)
{
    // Undoes percent escapes only: "%26" becomes "&", while "+" stays "+". A space sent as "+"
    // would therefore fail the comparison.
    const auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '%' && i + 2 < text.size())
            {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            }
            else
                out += text[i];
        return out;
    };
    // Covers the query's own separators, a space, and characters of two and three UTF-8 bytes
    // followed by "#" and "?".
    for (const std::string openId : {"a&b=c+d", "a b", "\xC3\xA9\xE4\xB8\xAD#?"})
    {
        const std::string path = RankManager::BoardPath(7, openId);
        const std::string query = path.substr(path.find('?') + 1);
        std::map<std::string, std::string> values;
        std::size_t from = 0;
        while (from <= query.size())
        {
            // For the last pair find returns npos, which min turns into the query's length; `from`
            // then moves past the end and the loop stops.
            const std::size_t end = std::min(query.find('&', from), query.size());
            const std::string pair = query.substr(from, end - from);
            // Splits before decoding, so an escaped "&" or "=" stays inside its value, while a
            // bare "&" would add an extra entry to the map.
            values[pair.substr(0, pair.find('='))] = decode(pair.substr(pair.find('=') + 1));
            from = end + 1;
        }
        EXPECT_EQ(values, (std::map<std::string, std::string>{{"openId", openId}, {"paramId", "7"}})) << path;
    }
}

// The sort keys add the real and the virtual figure, a missing one counting as 0. By sum A is 5+0,
// B 1+1 and C 5; by count A is 1+1, B 5+0 and C 2. Ties keep the served order, so A stays ahead of
// C in both.
TEST_F(RankManagerTest, ProvincesAreSummedAndSortedLargestFirst)
{
    Server().Set(BOARD, R"({"code":200,"msg":"","data":{"A":{"count":1,"virtualCount":1,"sum":5,"virtualSum":0},)"
                        R"("B":{"count":5,"virtualCount":0,"sum":1,"virtualSum":1},"C":{"count":2,"sum":5}}})");
    std::vector<std::string> bySum;
    std::vector<std::string> byCount;
    Ranks().GetProvinceRankSortSum(1, [&](const ProvinceRanks& map) {
        for (const auto& [name, data] : map)
            bySum.push_back(name + std::to_string(data.sortSum));
    }, nullptr);
    Ranks().GetProvinceRankSortCount(1, [&](const ProvinceRanks& map) {
        for (const auto& [name, data] : map)
            byCount.push_back(name + std::to_string(data.sortCount));
    }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !bySum.empty() && !byCount.empty(); }));
    EXPECT_EQ(bySum, (std::vector<std::string>{"A5", "C5", "B2"}));
    EXPECT_EQ(byCount, (std::vector<std::string>{"B5", "A2", "C2"}));
    // Both calls used id 1, yet province totals leave no entry in the board cache.
    EXPECT_FALSE(Ranks().HasCache(1));
}

TEST_F(RankManagerTest, TheProvinceIsTakenFromTheStoreUnlessARealLookUpIsAsked)
{
    std::string province;
    Ranks().GetProvince([&](const std::string& p) { province = p; }, nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return !province.empty(); }));
    EXPECT_EQ(province, "浙江");
    province.clear();
    Ranks().GetProvince([&](const std::string& p) { province = p; }, nullptr, false);
    // Checked with no wait after clearing: a known province is answered before the call returns.
    EXPECT_EQ(province, "浙江");
    EXPECT_EQ(Server().RequestsTo(IP).size(), 1u);
    std::string city;
    Ranks().GetCity([&](const std::string& c) { city = c; }, nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return !city.empty(); }));
    EXPECT_EQ(city, "杭州");
    // The province look-up did not leave a city behind, so asking for the city costs a second
    // request.
    EXPECT_EQ(Server().RequestsTo(IP).size(), 2u);
}

} // namespace
} // namespace KorvelSDK
