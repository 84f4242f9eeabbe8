/*
 * Runs the platform-neutral SDK component against a local server and checks its requests, its
 * stored values and the decisions it takes from the login configuration. A login answer becomes
 * the login data, and the ad, age, consent and tracking questions are then answered from its
 * gameConfig. Tests of those decisions skip the server and hand the data over through Configure.
 * Identifiers, counters and player choices live in the preferences, so they outlast a single
 * component. Requests end in callbacks, which have run only once Settle has returned.
 */
#include "sdk/core/KVSDKBase.h"

#include <set>

#include "base/Log.h"
#include "base/codec/Ecryption.h"
#include "engine/core/SceneObject.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "tests/framework/core/RawServer.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using sdktest::SdkFixture;

constexpr const char* LOGIN_PATH = "/mini/login/login";

class KVSDKBaseTest : public SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        // Fixed values, because the tests compare headers and addresses as text: "wx" becomes the
        // channel, "1" the platform and 7 the gameVersion.
        KVEditorConfig::PlatformString = "wx";
        KVEditorConfig::Platform = "1";
        KVEditorConfig::UMID = "diruz_0123456789abcdef01234567";
        KVEditorConfig::GameVersion = 7;
        sdk = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVSDKBase>();
        sdk->Init();
    }

    // Login data whose game configuration is `config` (a JSON object text).
    void Configure(const std::string& config)
    {
        // Goes through the real parser, so left-out keys get the same defaults as in a server's
        // answer. The data replaces what was set before; a second Configure does not add to the
        // first.
        DataStruct::LoginData data;
        ASSERT_TRUE(DataStruct::ParseRecord(R"({"gameConfig":)" + config + "}", data).Ok());
        sdk->SetLoginData(data);
    }

    // Counts the outcomes instead of keeping just the last one, so a callback that runs twice or
    // not at all is noticed.
    struct Login
    {
        int successes = 0;
        std::vector<std::string> failures;
    };
    Login RunLogin()
    {
        Login login;
        // Both callbacks refer to the local result, so the request has to be over before this
        // method returns.
        sdk->GetOnLineData([&] { ++login.successes; }, [&](const std::string& text) { login.failures.push_back(text); });
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros can be used only in functions
        // that return void.
        EXPECT_TRUE(Settle());
        return login;
    }

    KVSDKBase* sdk = nullptr;
};

TEST_F(KVSDKBaseTest, LoginAsksItsPathWithTheEightHeadersInTheirOrder)
{
    // Stored before the login, so that the last header has a value to carry.
    engine::Preferences::SetString("kv_userTag", "tag-1");
    // Hands over the request head as the text that was sent, which lets the test check the order
    // and exact form of the headers.
    sinkhaven_test::RawServer raw(sinkhaven_test::RawServer::Mode::AnswerOk);
    KorvelFramework::FrameworkConfig::BaseUrl = raw.Url("/");
    RunLogin();
    ASSERT_EQ(raw.Heads().size(), 1u);
    const std::string head = raw.Heads()[0];
    EXPECT_EQ(head.rfind("GET /mini/login/login?dataVersion=0&gameVersion=7&newArchiveVersion=1 HTTP/1.1\r\n", 0), 0u)
        << head;
    const std::vector<std::string> lines = {"Content-Type: application/json", "channel: wx", "platform: 1",
                                            "umid: diruz_0123456789abcdef01234567", "uuid: " + sdk->GetUUID(),
                                            "device:", "openid: " + sdk->GetOpenId(), "userTag: tag-1"};
    // The search moves only forward, so a header that is present but too early counts as missing.
    std::size_t at = 0;
    for (const std::string& line : lines)
    {
        const std::size_t found = head.find("\r\n" + line + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << line << " after position " << at << " in\n" << head;
        // Moves on by one character and not past the whole match. The line break that ends this
        // header is also the one the next search needs in front of its own line; skipping it would
        // miss a header that follows directly.
        at = found + 1;
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : sdk->GetHttpHeader())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "channel", "platform", "umid", "uuid", "device", "openid",
                                               "userTag"}));
}

TEST_F(KVSDKBaseTest, LoginAnswerKeepsTheDataAndTheFirstUserTag)
{
    Server().Set(LOGIN_PATH, R"({"code":200,"msg":"ok","data":{"userTag":"first","gameConfig":{"isbn":"ISBN 9"}}})");
    int announced = 0;
    // Counts the event apart from the callbacks: the answer is announced although the base class
    // never calls the success callback.
    engine::Subscription watch(SDKEvent::GetOnlineDataSuc, [&](const DataStruct::LoginData&) { ++announced; });
    Login login = RunLogin();
    EXPECT_EQ(login.successes, 0); // the base's GetOnLineDataSuc only logs: platforms call suc
    EXPECT_TRUE(login.failures.empty());
    ASSERT_TRUE(sdk->GetGameConfig());
    EXPECT_EQ(sdk->GetGameConfig()->isbn, "ISBN 9");
    EXPECT_EQ(engine::Preferences::GetString("kv_userTag"), "first");
    EXPECT_EQ(announced, 1);

    // Two rules in one answer: a user tag already stored is not replaced, while the login data is
    // replaced as a whole, so the configuration of the first answer is gone.
    server->Set(LOGIN_PATH, R"({"code":200,"msg":"ok","data":{"userTag":"second"}})");
    RunLogin();
    EXPECT_EQ(engine::Preferences::GetString("kv_userTag"), "first");
    EXPECT_FALSE(sdk->GetGameConfig()); // the new answer carries no configuration
}

TEST_F(KVSDKBaseTest, EveryBadLoginAnswerIsAFailure)
{
    // One bad answer. For most rows the failure text is the body as received; only an answer that
    // does not fit the record reports the parser's message instead.
    struct Case
    {
        int status;
        const char* body;
        const char* failure; // empty: the answer text itself
    };
    const Case cases[] = {
        {200, R"({"code":500,"msg":"down"})", ""},
        {200, R"({"code":200,"msg":"no data"})", ""},
        {200, R"({"code":200,"data":{"gameConfig":{"trackNum":5}}})", "data.gameConfig.trackNum: expected a string"},
        {500, "", ""}, // a transport failure with an empty text is a failure too
        {404, R"({"code":404})", ""},
    };
    for (const Case& c : cases)
    {
        Server().Set(LOGIN_PATH, c.body, c.status);
        const Login login = RunLogin();
        ASSERT_EQ(login.failures.size(), 1u) << c.body;
        // An empty expected text stands for the body. For status 500 both are empty, so that row
        // really checks that the failure callback ran once with "".
        EXPECT_EQ(login.failures[0], *c.failure ? c.failure : c.body) << c.body;
        EXPECT_FALSE(sdk->GetLoginData()) << c.body;
    }
    // Even without an address the caller must get its one failure, or it would wait for ever. This
    // stays last, because the address is not set again.
    KorvelFramework::FrameworkConfig::BaseUrl.clear(); // no server at all
    EXPECT_EQ(RunLogin().failures.size(), 1u);
}

TEST_F(KVSDKBaseTest, TheOrderReportIsBase64OfItsJsonInOrder)
{
    StoragerManager& storage = StoragerManager::Instance();
    // The counters, the level and the version all differ, so two values swapped in the report
    // cannot go unnoticed.
    storage.SetInt(storage.kv_login_times, 3);
    storage.SetInt(storage.intersTime, 4);
    storage.SetInt(storage.rewardTime, 5);
    storage.SetInt(storage.bannerTime, 6);
    Manager().SetLevel(9, "hard");
    const std::string report = KorvelFramework::Utility::Ecryption::Base64Decrypt(sdk->AddHeadWhenCreatorOrder());
    // Read after the report, because making the first report is what stores this time.
    const std::string firstTime = storage.GetString(storage.kv_first_create_order, "");
    ASSERT_FALSE(firstTime.empty());
    // Numbers are written as text here. currLvInfo is itself JSON kept inside a string, hence its
    // escaped quotes.
    EXPECT_EQ(report, R"({"login":"3","firsttime":")" + firstTime +
                          R"(","lv":"9","dec":"start","model":"hard","currLvInfo":"[{\"model\":\"hard\",\"lv\":\"9\",)"
                          R"(\"dec\":\"start\"}]","showcount_spot":"4","showcount_video":"5","showcount_banner":"6",)"
                          R"("versionName":"7"})");
    // The first order time is kept once made.
    EXPECT_EQ(KorvelFramework::Utility::Ecryption::Base64Decrypt(sdk->AddHeadWhenCreatorOrder()), report);
}

TEST_F(KVSDKBaseTest, OrderStatusIsSignedOnTheRawIdAndSentEncoded)
{
    using KorvelFramework::Utility::Ecryption;
    Server().Set("/mini/order/updateOrderStatus", R"({"code":200,"msg":"ok"})");
    // The space shows that the channel is encoded as well: it has to arrive as w%20x.
    KVEditorConfig::PlatformString = "w x";
    int done = 0;
    std::vector<std::string> failures;
    // The id comes wrapped in quotes, which are removed before signing and sending, and it holds
    // characters that must be encoded in an address.
    sdk->SetOrderStatus("\"A&1 2\"", KV_OrderStatus::buy, [&] { ++done; },
                        [&](const std::string& text) { failures.push_back(text); });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(done, 1);
    // The sign is MD5 applied twice to the bare id followed by the status: "A&1 2" and 1 give "A&1
    // 21". Signing the encoded form A%261%202 would give another value.
    const std::string sign = Ecryption::MD5HashString(Ecryption::MD5HashString("A&1 21"));
    ASSERT_EQ(server->RequestsTo("/mini/order/updateOrderStatus").size(), 1u);
    const sdktest::Seen put = server->RequestsTo("/mini/order/updateOrderStatus")[0];
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.target, "/mini/order/updateOrderStatus?orderSn=A%261%202&status=1&sign=" + sign + "&channel=w%20x");
    EXPECT_EQ(KVSDKBase::OrderSign("\"A&1 2\"", 1), sign);

    // A refusal of the server reaches fail with its text; a failing transport is tried five times.
    server->Set("/mini/order/updateOrderStatus", R"({"code":403,"msg":"bad sign"})");
    sdk->SetOrderStatus("7", KV_OrderStatus::give, [&] { ++done; }, [&](const std::string& text) { failures.push_back(text); });
    ASSERT_TRUE(Settle());
    server->Set("/mini/order/updateOrderStatus", "", 500);
    sdk->SetOrderStatus("8", KV_OrderStatus::give, [&] { ++done; }, [&](const std::string& text) { failures.push_back(text); });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failures, (std::vector<std::string>{R"({"code":403,"msg":"bad sign"})", ""}));
    // One request for the success, one for the refusal, which is final, and five for the HTTP
    // error. The caller still hears of that last failure only once.
    EXPECT_EQ(server->RequestsTo("/mini/order/updateOrderStatus").size(), 1u + 1u + 5u);
}

TEST_F(KVSDKBaseTest, LogsNeverShowTheIdentifiersOrderNumbersOrSigns)
{
    // Has to exist before the first request, since it gathers only what is logged while it lives.
    base::LogCapture capture;
    Server().Set(LOGIN_PATH, R"({"code":200,"data":{"userTag":"tag-secret"}})");
    Server().Set("/mini/order/updateOrderStatus", R"({"code":200})");
    KVEditorConfig::UMID = "umid-secret";
    RunLogin();
    // Passing no callbacks is allowed; the call then just reports the status.
    sdk->SetOrderStatus("order-secret", KV_OrderStatus::buy, nullptr, nullptr);
    ASSERT_TRUE(Settle());
    // The sign is made for status 1, which is what buy sends, so it is the very sign used in the
    // request above.
    for (const std::string& secret :
         {std::string("umid-secret"), std::string("tag-secret"), std::string("order-secret"), sdk->GetUUID(),
          KVSDKBase::OrderSign("order-secret", 1), sdk->GetOpenId()})
        EXPECT_FALSE(capture.Contains(secret)) << secret;
}

TEST_F(KVSDKBaseTest, GoodsQueryAnswersTheGoodsOrTheFailure)
{
    Server().Set("/api/goods/getGameGoodsByAIdUnSec", R"({"code":200,"data":{"price":6,"actionId":3,"name":"Gems"}})");
    std::vector<std::string> got;
    int announced = 0;
    engine::Subscription watch(SDKEvent::CreateOrderSuc, [&](const DataStruct::GoodsData&) { ++announced; });
    // Sends the same query again under whatever answer is set at that moment; the list collects
    // the outcomes in order.
    const auto query = [&] {
        sdk->QueryGameGood(3, [&](const DataStruct::GoodsData& goods) { got.push_back("goods " + goods.name); },
                           [&](const std::string& text) { got.push_back("fail " + text); });
        ASSERT_TRUE(Settle());
    };
    query();
    server->Set("/api/goods/getGameGoodsByAIdUnSec", R"({"code":200})");
    query();
    server->Set("/api/goods/getGameGoodsByAIdUnSec", "[]");
    query();
    // An answer without data fails with its whole text, while one of the wrong shape fails with
    // the parser's message.
    EXPECT_EQ(got, (std::vector<std::string>{"goods Gems", R"(fail {"code":200})", "fail expected an object"}));
    // Only the answer that carried goods is announced; the two failures raise no event.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(server->RequestsTo("/api/goods/getGameGoodsByAIdUnSec")[0].target,
              "/api/goods/getGameGoodsByAIdUnSec?actionId=3");
}

TEST_F(KVSDKBaseTest, SpotTestTimeRuleCountRuleAndItsErrors)
{
    // No rates here, so only the time since the last permitted spot decides. The second question
    // comes at once and is refused, although it names another place.
    Configure(R"({"ad_interval":{"interval":12}})");
    EXPECT_TRUE(sdk->CheckCanShowSpot("pause", 1));
    EXPECT_FALSE(sdk->CheckCanShowSpot("finish", 1)); // within 12 s of the last

    // The position in rates picks the place: the first entry is for "pause", the second for
    // "finish". index is the lowest level the rule admits, and rate lets through one call in that
    // many.
    Configure(R"({"ad_interval":{"interval":11,"rates":[{"rate":3,"index":1},{"rate":0,"index":1}]}})");
    std::vector<bool> level5, other;
    for (int i = 0; i < 7; ++i)
        level5.push_back(sdk->CheckCanShowSpot("pause", 5));
    // With a rate of 3 the calls 1, 4 and 7 pass. They follow each other without a wait, so the
    // interval of 11 plays no part.
    EXPECT_EQ(level5, (std::vector<bool>{true, false, false, true, false, false, true}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(sdk->CheckCanShowSpot("finish", 5)) << "a rate of 0 is never met";
    EXPECT_TRUE(sdk->CheckCanShowSpot("other", 0));

    Configure(R"({"ad_interval":{"interval":11,"rates":[{"rate":1,"index":2}]}})");
    EXPECT_FALSE(sdk->CheckCanShowSpot("pause", 0)); // below the rule's level
    // A level of -1 skips the comparison with index 2, which has just refused level 0; the rate of
    // 1 then lets the call through.
    EXPECT_TRUE(sdk->CheckCanShowSpot("pause", -1)); // only the count decides
    EXPECT_TRUE(sdk->CheckCanShowSpot("finish", 0)); // no finish rule: logged, let through

    // Without ad_interval there is nothing to decide by: the spot is allowed and the problem is
    // only logged.
    Configure("{}");
    base::LogCapture capture;
    EXPECT_TRUE(sdk->CheckCanShowSpot("pause", 3));
    EXPECT_TRUE(capture.Contains("插屏check：err"));
}

TEST_F(KVSDKBaseTest, KindsRotateThroughTheServersSpots)
{
    EXPECT_EQ(sdk->GetIntersType(), AdInterType::spot_sys); // no configuration
    Configure(R"({"spots":"wxv1,wxicon2,other"})");
    // Three entries, taken in turn by a running count. The count is already at 1, so the order is
    // wxicon2, other, wxv1 and wxicon2 again. A name without a kind of its own, such as "other",
    // gives spot_sys.
    std::vector<AdInterType> kinds;
    for (int i = 0; i < 4; ++i)
        kinds.push_back(sdk->GetIntersType());
    // The call without configuration counted too: the rotation starts at its second entry.
    EXPECT_EQ(kinds, (std::vector<AdInterType>{AdInterType::matrixspot, AdInterType::spot_sys, AdInterType::videospot,
                                               AdInterType::matrixspot}));
}

TEST_F(KVSDKBaseTest, SwitchesAgesAndTrackingFollowTheConfiguration)
{
    // Without a configuration the ad switches are open, the age is the highest one, and neither
    // consent nor real name is asked for.
    EXPECT_TRUE(sdk->IsOpenBanner());
    EXPECT_TRUE(sdk->IsOpneInters());
    EXPECT_TRUE(sdk->IsOpneOtherInters());
    EXPECT_EQ(sdk->GetAge(), 16);
    EXPECT_FALSE(sdk->IsPrivacy());
    EXPECT_FALSE(sdk->IsRealName());
    // Only 0, 1 and 2 lead to a lower age. The value 3 and the out-of-range -1 both give 16.
    const std::pair<int, int> ages[] = {{0, 0}, {1, 8}, {2, 12}, {3, 16}, {-1, 16}};
    for (const auto& [appropriate, age] : ages)
    {
        Configure(R"({"AgeAppropriate":)" + std::to_string(appropriate) + "}");
        EXPECT_EQ(sdk->GetAge(), age) << appropriate;
    }
    // The switches count as on at 1 only: 0 closes the inters, and 2 closes the other inters just
    // as well. isprotocol works the other way round, as 0 makes the consent due.
    Configure(R"({"ad_offer":1,"ad_icon":0,"otherspot":2,"isprotocol":0,"isVerified":true,"trackNum":"100"})");
    EXPECT_TRUE(sdk->IsOpenBanner());
    EXPECT_FALSE(sdk->IsOpneInters());
    EXPECT_FALSE(sdk->IsOpneOtherInters());
    EXPECT_TRUE(sdk->IsPrivacy());
    EXPECT_TRUE(sdk->IsRealName());
    EXPECT_TRUE(sdk->LevelTrack());
    // The player's stored answers go before the configuration, which still asks for both and is
    // not changed here.
    StoragerManager::Instance().SetInt("kv_isPrivacy", 1);
    StoragerManager::Instance().SetInt("kv_isVerified", 1);
    EXPECT_FALSE(sdk->IsPrivacy());
    EXPECT_FALSE(sdk->IsRealName());

    // A non-numeric trackNum counts as 0: the player is not tracked, and the choice is kept.
    Configure(R"({"trackNum":"all"})");
    sdk->SetCanLevelTrack();
    EXPECT_EQ(engine::Preferences::GetInt("CanLevelTrack", -1), 0);
    // A value of 100 would track the player, as the check of LevelTrack above shows, but the
    // choice already stored as 0 is not drawn again.
    Configure(R"({"trackNum":"100"})");
    sdk->SetCanLevelTrack();
    EXPECT_EQ(engine::Preferences::GetInt("CanLevelTrack", -1), 0);
}

TEST_F(KVSDKBaseTest, TheDeviceIdentifierIsMadeOnceFromDigitsAndLetters)
{
    const std::string uuid = sdk->GetUUID();
    ASSERT_EQ(uuid.size(), 32u);
    for (const char c : uuid)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << uuid;
    EXPECT_TRUE(sdk->IsNewUserUUID());
    EXPECT_EQ(engine::Preferences::GetString("korvel_sdk_openid_uuid"), uuid);

    // A second component with the same preferences stands for a later start of the game: it finds
    // the identifier stored and no longer counts as a new user.
    auto* again = engine::SceneObject::Create("Other")->AddComponent<KVSDKBase>();
    again->Init();
    EXPECT_EQ(again->GetUUID(), uuid);
    EXPECT_FALSE(again->IsNewUserUUID());

    // Independent draws: a fresh install gets another identifier, not the seeded generator's.
    engine::Preferences::DeleteKey("korvel_sdk_openid_uuid");
    // The key has to be deleted first, as a stored identifier would simply be taken over.
    again->CreateUID();
    EXPECT_NE(again->GetUUID(), uuid);
}

TEST_F(KVSDKBaseTest, VibrationSwitchIsStoredOffAsOne)
{
    EXPECT_TRUE(sdk->IsOpenVibrate());
    // The stored value is the reverse of the switch: 1 means off, so the missing key of a new
    // player does not read as off.
    sdk->SetIsOpenVibrate(false);
    EXPECT_EQ(engine::Preferences::GetInt("kv_SwitchVibrateKey", -1), 1);
    base::LogCapture capture;
    sdk->VibrateShort();
    EXPECT_TRUE(capture.Contains("isOpenVibrate = False"));
    // Init reads the preference again, which shows that the choice survives a restart and was not
    // just held in the component.
    sdk->Init();
    EXPECT_FALSE(sdk->IsOpenVibrate());
}
} // namespace
} // namespace KorvelSDK
