/*
 * Checks the reports DataAnalytics sends: which path they go to, which members land in the body or
 * in the headers, and which calls are refused with a log line. Each test makes calls on the shared
 * instance, then reads the requests the local server recorded. Login data decides whether levels
 * are tracked and custom events reported, so tests log in again to switch these off. Time comes
 * from a counter in the fixture, which lets level durations be exact.
 */
#include "sdk/online/DataAnalytics.h"

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/core/utility/WallClock.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/KVEditor.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using Json = nlohmann::ordered_json;

class DataAnalyticsTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        // Every report path gets a success answer up front; a test about failure replaces the one
        // it needs.
        for (const char* path : {"/app/events/batchOutputConsumeRecord", "/mini/events/levelRecord",
                                 "/app/events/consumeOutputEvents", "/app/events/customEventsPro",
                                 "/mini/events/shareEvents", "/mini/events/saveInviteeData", "/mini/events/adRecord"})
            Server().Set(path, R"({"code":200,"msg":"ok"})");
        KVEditorConfig::GameVersion = 7;
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVEditor>();
        editor->Init();
        Manager().SetSDK(editor);
        // Starts with level tracking and reporting both on. The tests for refusals call LogIn
        // again with "0" or 0.
        LogIn("100", 1);
        // The clock reads the member at each call, so adding to now in a test moves device time by
        // that many milliseconds.
        KorvelFramework::Utility::WallClock::SetDeviceTime(
            [this] { return KorvelFramework::Utility::WallClock::TimePoint(std::chrono::milliseconds(now)); });
    }

    void TearDown() override
    {
        ShutdownOnlineServices();
        SdkFixture::TearDown();
    }

    // Replaces the whole login data, so a caller has to give both values even when it changes only
    // one.
    void LogIn(const std::string& trackNum, int reportFlag)
    {
        DataStruct::LoginData data;
        GameConfig config;
        config.trackNum = trackNum;
        config.korvel_reportFlag = reportFlag;
        data.gameConfig = config;
        editor->SetLoginData(data);
    }

    DataAnalytics& Analytics() { return DataAnalytics::Instance(); }

    // Waits for outstanding requests before reading, so a count taken from the result includes
    // reports that were still on their way.
    std::vector<sdktest::Seen> Sent(const std::string& path)
    {
        Settle();
        return Server().RequestsTo(path);
    }

    KVEditor* editor = nullptr;
    std::int64_t now = 1'000'000;
};

TEST_F(DataAnalyticsTest, GenericEventsGoUpOnePerBatchWithTheirMembersInOrderAndTheCallersMapUntouched)
{
    const Json dic = Json::parse(R"({"score":5})");
    Analytics().SendEvent("win", dic);
    // Lets the first report arrive before the second is made; otherwise sent[0] might not be the
    // "win" event.
    Settle();
    // A caller's own eventName wins over the name passed as the argument, so this report carries
    // "own" and not "lose".
    Analytics().SendEvent("lose", Json{{"eventName", "own"}});
    EXPECT_EQ(dic.dump(), R"({"score":5})");
    const auto sent = Sent("/app/events/batchOutputConsumeRecord");
    ASSERT_EQ(sent.size(), 2u);
    const Json first = Json::parse(sent[0].body);
    ASSERT_EQ(first.size(), 1u);
    std::vector<std::string> members;
    for (const auto& [key, value] : first[0].items())
        members.push_back(key);
    // The JSON type keeps insertion order, which makes the order testable: the caller's score
    // stays in front and the added members follow it.
    EXPECT_EQ(members, (std::vector<std::string>{"score", "eventName", "DataTime", "type", "gameversion", "mode",
                                                 "originNum", "num"}));
    EXPECT_EQ(first[0]["gameversion"], 7);
    EXPECT_EQ(first[0]["type"], "1");
    EXPECT_EQ(first[0]["DataTime"].get<std::string>().size(), 19u);
    EXPECT_EQ(Json::parse(sent[1].body)[0]["eventName"], "own");
    EXPECT_EQ(sent[0].Header("miniPlatform"), editor->GetPlatform());
    EXPECT_EQ(sent[0].Header("platform"), editor->GetPlatform());
}

TEST_F(DataAnalyticsTest, LevelTrackingTimesLevelsAndCountsRevives)
{
    base::LogCapture log;
    // A win without a start has no time to measure. It is logged and sends nothing, which the
    // total of seven requests below confirms.
    Analytics().GameWin(1, "m");
    EXPECT_TRUE(log.Contains("game time error"));
    // One report at a time, so the server sees them in order.
    Analytics().GameStart(1, "m");
    Settle();
    // 400 ms is less than a whole second, so the failure reports time "0".
    now += 400;
    // The progress is cut to a whole percentage, not rounded: 0.456 becomes 45.
    Analytics().GameFail(1, "m", 0.456f);
    Settle();
    Analytics().GameStart(2, "m");
    Settle();
    // 12'500 ms is reported as "12", again with the fraction dropped.
    now += 12'500;
    Analytics().GameWin(2, "m");
    Settle();
    // The same message was logged by the first call, so the log is emptied to make the next check
    // prove a new line.
    log.Clear();
    // The win before this used up the start of level 2, so a second win is an error like one that
    // never started.
    Analytics().GameWin(2, "m");
    EXPECT_TRUE(log.Contains("game time error"));
    // Successive revives of a level are sent as types 3, 4 and 5. The fourth would be 6, which is
    // refused and logged, so five calls give three requests.
    for (int i = 0; i < 5; ++i)
    {
        Analytics().GameRevive(2, "m", 0.5f);
        Settle();
    }
    EXPECT_TRUE(log.Contains("DataAnalytics.GameRevive.fail action = 6"));

    const auto sent = Sent("/mini/events/levelRecord");
    // Start, fail, start and win make four, and the three accepted revives bring it to seven.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].body, R"({"gameVersion":"7","level":"1","model":"m","time":"0","type":"0"})");
    EXPECT_EQ(Json::parse(sent[1].body)["time"], "0");
    EXPECT_EQ(Json::parse(sent[1].body)["type"], "2");
    EXPECT_EQ(sent[1].Header("device"), R"({"progress":45})");
    EXPECT_EQ(Json::parse(sent[3].body)["time"], "12");
    // Entries 4, 5 and 6 are the revives, with types 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Json::parse(sent[4 + i].body)["type"], std::to_string(3 + i));
}

TEST_F(DataAnalyticsTest, LevelTrackingSendsNothingWhenTheLevelsAreNotTracked)
{
    // A trackNum of "0" turns level tracking off even though the report flag is still 1.
    LogIn("0", 1);
    base::LogCapture log;
    Analytics().GameStart(1, "m");
    EXPECT_TRUE(log.Contains("DataAnalytics.SetLevelTrack.fail LevelTrack = false"));
    EXPECT_TRUE(Sent("/mini/events/levelRecord").empty());
}

TEST_F(DataAnalyticsTest, OutputRecordsAreCheckedInOrderAndSentWithTheirPattern)
{
    DataAnalytics::ConsumeOutput record;
    base::LogCapture log;
    // The record is repaired one step at a time, so each call gets past the previous check and
    // stops at the next: content, then action and source, then the event type.
    Analytics().ConsumeOutputEvent(record, DataAnalytics::ConsumeOutputEventType::cost);
    EXPECT_TRUE(log.Contains("DataAnalytics.ConsumeOutputEvent.content = null"));
    record.content = std::vector<DataAnalytics::ConsumeOutputContent>{{"coin", 5, 20}};
    Analytics().ConsumeOutputEvent(record, DataAnalytics::ConsumeOutputEventType::cost);
    EXPECT_TRUE(log.Contains("DataAnalytics.ConsumeOutputEvent.action = null or source = null"));
    record.action = "buy";
    record.source = "shop";
    Analytics().ConsumeOutputEvent(record, DataAnalytics::ConsumeOutputEventType::None);
    EXPECT_TRUE(log.Contains("DataAnalytics.ConsumeOutputEvent.eventType = None"));
    record.pattern = "p1";
    record.level = 3;
    // These stored counters appear in the body as startNumber "4" and startDayNumber "2".
    KV::Storager().SetInt(KV::Storager().kv_login_times, 4);
    KV::Storager().SetInt(KV::Storager().kv_login_days, 2);
    Analytics().ConsumeOutputEvent(record, DataAnalytics::ConsumeOutputEventType::cost);
    const auto sent = Sent("/app/events/consumeOutputEvents");
    ASSERT_EQ(sent.size(), 1u);
    // The content list is sent as JSON text inside a string, hence the escaped quotes, and the
    // numbers outside it are text too. Unset fields are still written, as "" or "0", while the
    // pattern travels in the device header.
    EXPECT_EQ(sent[0].body, R"({"gameVersion":"7","startDayNumber":"2","startNumber":"4","action":"buy",)"
                            R"("content":"[{\"goods\":\"coin\",\"num\":5,\"balance\":20}]","eventCode":"",)"
                            R"("eventType":"cost","level":"3","rank":"0","source":"shop","status":"0","timeConsume":"0"})");
    EXPECT_EQ(sent[0].Header("device"), R"({"pattern":"p1"})");
    EXPECT_TRUE(log.Contains("DataAnalytics.ConsumeOutputEvent.suc"));
}

TEST_F(DataAnalyticsTest, CustomEventsNeedTheReportFlagAndSendOnlyTheirOwnMembers)
{
    // Empty arguments leave no member behind: the expected body has no "type" at all, not an empty
    // one.
    Analytics().CustomEvent("c1", "n1", "", "act", "");
    Settle();
    // The values 9, "bundle" and 3 must not reach the body, and "pat" goes to the device header
    // instead.
    DataAnalytics::CustomData data{"a", 9, "bundle", 3, "c2", "n2", "t", "pat"};
    Analytics().CustomEvent(data);
    auto sent = Sent("/app/events/customEventsPro");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, R"({"eventCode":"c1","eventName":"n1","action":"act","gameVersion":"7"})");
    EXPECT_EQ(sent[1].body, R"({"action":"a","eventCode":"c2","eventName":"n2","type":"t","gameVersion":"7"})");
    EXPECT_EQ(sent[1].Header("device"), R"({"pattern":"pat"})");

    LogIn("100", 0);
    base::LogCapture log;
    Analytics().CustomEvent(data);
    Analytics().CustomEvent("c1", "n1", "", "", "");
    // The record is empty as well, yet the log line expected is the one for the switched-off flag,
    // not the one for missing content.
    Analytics().ConsumeOutputEvent({}, DataAnalytics::ConsumeOutputEventType::cost);
    // The two are the requests sent before the flag was cleared; the server's record is not
    // emptied in between.
    EXPECT_EQ(Sent("/app/events/customEventsPro").size(), 2u);
    EXPECT_TRUE(Sent("/app/events/consumeOutputEvents").empty());
    EXPECT_TRUE(log.Contains("DataAnalytics.ConsumeOutputEvent.Can = false"));
}

TEST_F(DataAnalyticsTest, ShareInviteeAndAdvertReportsCarryTheirDataWhereItBelongs)
{
    // A share report has an empty body and carries its values as headers. The empty last argument
    // gives no combineShareId header.
    Analytics().ShareEvent("home", "img", DataAnalytics::ShareAction::click, "");
    // The caller's headers are sent as given, and unlike the share report this one adds no
    // platform header.
    Analytics().SaveInviteeData(KorvelFramework::HttpHeaders{{"inviter", "x1"}});
    // Puts the advert's start 1500 ms in the past, so the playEnd report has to give an
    // eventCostTime of at least 1500.
    Manager().StartShowRewardAdTime = KorvelFramework::Utility::WallClock::DeviceNow() - std::chrono::milliseconds(1500);
    Analytics().SendAdEvent(DataAnalytics::AdEventAction::playEnd, DataAnalytics::AdEventType::reward, "ad 1");
    // Keeps the two advert reports in order, since ads[0] and ads[1] are checked separately below.
    Settle();
    Analytics().SendAdEvent(DataAnalytics::AdEventAction::show, DataAnalytics::AdEventType::cross_spot, "ad2");

    const auto share = Sent("/mini/events/shareEvents");
    ASSERT_EQ(share.size(), 1u);
    EXPECT_EQ(share[0].body, "");
    EXPECT_EQ(share[0].Header("location"), "home");
    EXPECT_EQ(share[0].Header("action"), "click");
    EXPECT_EQ(share[0].Header("type"), "img");
    EXPECT_EQ(share[0].Header("combineShareId"), "<absent>");
    EXPECT_EQ(share[0].Header("platform"), editor->GetPlatform());

    const auto invitee = Sent("/mini/events/saveInviteeData");
    ASSERT_EQ(invitee.size(), 1u);
    EXPECT_EQ(invitee[0].Header("inviter"), "x1");
    EXPECT_EQ(invitee[0].Header("platform"), "<absent>");

    const auto ads = Sent("/mini/events/adRecord");
    ASSERT_EQ(ads.size(), 2u);
    const Json end = Json::parse(ads[0].body);
    EXPECT_EQ(end["action"], "playEnd");
    EXPECT_EQ(end["type"], "reward");
    EXPECT_EQ(end["advertId"], "ad 1");
    EXPECT_EQ(end["clientTime"], std::to_string(now));
    EXPECT_GE(std::stoll(end["eventCostTime"].get<std::string>()), 1500);
    // A show report has no eventCostTime member, while its empty location members stay in the
    // body.
    EXPECT_EQ(ads[1].body, R"({"action":"show","clickLocation":"","location":"","advertId":"ad2","type":"cross_spot",)"
                           R"("clientTime":")" + std::to_string(now) + R"("})");
}

TEST_F(DataAnalyticsTest, AFailedReportIsLoggedWithItsPath)
{
    Server().Set("/app/events/customEventsPro", "down", 500);
    base::LogCapture log;
    Analytics().CustomEvent("c", "n", "", "", "");
    Settle();
    EXPECT_TRUE(log.Contains("app/events/customEventsPro"));
}

} // namespace
} // namespace KorvelSDK
