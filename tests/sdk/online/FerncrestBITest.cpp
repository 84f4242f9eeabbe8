/*
 * Checks how FerncrestBI queues, signs, sends and keeps its events, with a tracking server in the
 * same process that verifies the signature. Events gather in a queue, a flush moves them into a
 * batch in flight, and a batch that is refused goes back to the queue. The server records every
 * request it gets and, separately, the ones it accepted, so retries and deliveries can be told
 * apart. Restart drops the service object to test what the preferences carry over. The last tests
 * cover the GravityEngine switch and the start through the installed services.
 */
#include "sdk/online/FerncrestBI.h"

#include "engine/core/Device.h"
#include "framework/core/utility/WallClock.h"

#include <algorithm>
#include <atomic>

#include "base/Log.h"
#include "base/codec/Ecryption.h"
#include "engine/core/SceneObject.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/config/FerncrestBIConfig.h"
#include "sdk/online/GravityEngine.h"
#include "sdk/online/OnlineServices.h"
#include "sdk/platform/KVEditor.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using Json = nlohmann::ordered_json;

/// The tracking service's stand-in: it checks each batch's "sign" against its own copy of the key
/// and refuses a wrong one with 403.
class TrackingServer
{
public:
    // The port is bound before the thread starts, so Origin is valid once the constructor returns,
    // and the loop waits until the server is running so that a first request does not come too
    // early.
    explicit TrackingServer(std::string key) : key(std::move(key))
    {
        // Each connection serves one request only, so no idle connection is held open between
        // them.
        server.set_keep_alive_max_count(1);
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            // Requests are handled on the server's threads while the test reads the lists from its
            // own, so both sides take this lock.
            std::lock_guard lock(mutex);
            // The sign is the MD5 hash of the raw body followed directly by the key. Any change to
            // the body's text, even its member order, gives another sign.
            const bool signedRight = request.get_header_value("sign") ==
                                     KorvelFramework::Utility::Ecryption::MD5HashString(request.body + this->key);
            // Recorded before the verdict, so refused attempts count in Seen too.
            seen.push_back({request.method, request.target, request.body, request.headers});
            if (!signedRight || down)
            {
                // An outage wins over a wrong sign: while down is set the answer is 500 whatever
                // the sign says.
                response.status = down ? 500 : 403;
                return;
            }
            accepted.push_back(request.body);
            response.set_content(R"({"code":0})", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping makes the listening call return. The join must follow, because destroying a thread
    // that is still joinable ends the process.
    ~TrackingServer()
    {
        server.stop();
        thread.join();
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<sdktest::Seen> Seen() const
    {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Returns parsed copies, so the lock is not held while a test looks through them.
    std::vector<Json> Accepted() const
    {
        std::lock_guard lock(mutex);
        std::vector<Json> documents;
        for (const std::string& body : accepted)
            documents.push_back(Json::parse(body));
        return documents;
    }
    // Set by the test while server threads read it, hence atomic.
    std::atomic<bool> down = false;

private:
    std::string key;
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<sdktest::Seen> seen;
    std::vector<std::string> accepted;
};

class FerncrestBITest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        tracking = std::make_unique<TrackingServer>("k3y");
        // The port is known only once the server exists, so the address can be set no earlier than
        // this.
        FerncrestBIConfig::APIURL = tracking->Origin();
        FerncrestBIConfig::APPID = "app7";
        FerncrestBIConfig::APPKey = "k3y";
        KVEditorConfig::GameVersion = 4;
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVEditor>();
        editor->Init();
        Manager().SetSDK(editor);
    }
    void TearDown() override
    {
        ShutdownOnlineServices();
        SdkFixture::TearDown();
        // The server goes last, after the services that send to it have been shut down.
        tracking.reset();
    }
    FerncrestBI& BI() { return FerncrestBI::Instance(); }
    /// Forgets the service as a quit or kill would; its kept queue stays in the preferences.
    void Restart()
    {
        FerncrestBI::Shutdown();
        engine::Preferences::Reload();
    }
    // Lists the action names in the order they have in the batch, which is what the queue tests
    // compare.
    std::vector<std::string> Actions(const Json& document)
    {
        std::vector<std::string> actions;
        for (const Json& event : document["$events"])
            actions.push_back(event["$action"].get<std::string>());
        return actions;
    }

    std::unique_ptr<TrackingServer> tracking;
    KVEditor* editor = nullptr;
};

TEST_F(FerncrestBITest, ABatchGoesToTheAppsPathSignedWithTheKeyAndExactlyTwoHeadersOfItsOwn)
{
    // The screen, GPU and time zone are set before Init because the install event it sends reports
    // them.
    engine::Device::SetScreenSize(1080, 2400);
    engine::Device::SetGpu("test renderer", "OpenGL ES 3.2 test");
    // Offsets are in seconds: 8 * 3600 = 28800 appears as "+08".
    KorvelFramework::Utility::WallClock::SetUtcOffset(8 * 3600);
    BI().Init();
    Settle();
    const auto seen = tracking->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/v1/track/app7");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
    // The hash is taken over the body exactly as received; parsing it and writing it out again
    // could change the text.
    EXPECT_EQ(seen[0].Header("sign"), KorvelFramework::Utility::Ecryption::MD5HashString(seen[0].body + "k3y"));
    EXPECT_EQ(seen[0].Header("openid"), "<absent>");
    const Json document = Json::parse(seen[0].body);
    std::vector<std::string> members;
    for (const auto& [key, value] : document.items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"$uid", "$client", "$timezone", "$events"}));
    EXPECT_EQ(document["$timezone"], "+08");
    const Json& install = document["$events"][0];
    EXPECT_EQ(install["$action"], "$install");
    EXPECT_EQ(install["$seq"], 1);
    EXPECT_EQ(install["$conf_version"], 0);
    EXPECT_EQ(install["$app_version"], KVSDKManager::Instance().AppVersion());
    EXPECT_NE(install["$app_version"], "4");  // the version text, not the game version number
    EXPECT_EQ(install["$network_type"], "");   // nothing went over the network before it
    EXPECT_EQ(install["level"], 1);
    EXPECT_EQ(install["episode"], 1);
    EXPECT_TRUE(install["$props"].contains("$memory"));
    EXPECT_EQ(install["$props"]["$screen_width"], std::to_string(engine::Device::ScreenWidth()));
    EXPECT_EQ(install["$props"]["$screen_height"], std::to_string(engine::Device::ScreenHeight()));
    EXPECT_EQ(install["$props"]["$gpu_name"], "test renderer");
    EXPECT_EQ(install["$props"]["$gpu_version"], "OpenGL ES 3.2 test");

    // The next event knows the network answered, and the device's language by its name.
    engine::Device::SetSystemLanguage("zh");
    // Sent only after the install was answered, so this event can already report a network type.
    BI().TrackLogin("English", 3, -1);
    Settle();
    const Json login = Json::parse(tracking->Seen().back().body)["$events"][0];
    EXPECT_EQ(login["$network_type"], "Wi-Fi");
    EXPECT_EQ(login["$props"]["$sys_language"], "Chinese");
    // The device values are static and would carry over into later tests, so they are put back.
    engine::Device::SetSystemLanguage("");
    engine::Device::SetGpu("", "");
    engine::Device::SetScreenSize(720, 1280);
    EXPECT_EQ(engine::Preferences::GetInt(FerncrestBI::INSTALL_KEY, 0), 1);
}

TEST_F(FerncrestBITest, TheServerRefusesAWrongSignAndTheEventsWaitInTheQueue)
{
    // Only the client's key changes. The server still holds "k3y" and answers each attempt with
    // 403.
    FerncrestBIConfig::APPKey = "not the key";
    BI().TrackLogin("English", 3, -1);
    // The batch stays in flight through its retries, so a count of zero means the last attempt is
    // over.
    ASSERT_TRUE(RunUntil([&] { return BI().InFlightCount() == 0; }));
    EXPECT_EQ(tracking->Seen().size(), 5u);  // five attempts
    EXPECT_TRUE(tracking->Accepted().empty());
    EXPECT_EQ(BI().QueuedCount(), 1u);

    FerncrestBIConfig::APPKey = "k3y";
    // The waiting event now passes the check, so it is signed with the key in force when it is
    // sent, not the one from when it was queued.
    BI().Flash();
    Settle();
    ASSERT_EQ(tracking->Accepted().size(), 1u);
    const Json login = tracking->Accepted()[0]["$events"][0];
    EXPECT_EQ(login["$action"], "$login");
    EXPECT_EQ(login["$props"]["$language"], "English");
    EXPECT_EQ(login["level"], 3);
    // A level or episode of -1 means none, and the member is left out of the event.
    EXPECT_FALSE(login.contains("episode"));
}

TEST_F(FerncrestBITest, TheInstallFlagWaitsForAcceptanceAndTheQueueOutlivesARestart)
{
    tracking->down = true;
    BI().Init();
    ASSERT_TRUE(RunUntil([&] { return BI().InFlightCount() == 0; }));
    // The flag is written only once the server accepts the install. Setting it earlier would lose
    // the install if the send failed.
    EXPECT_EQ(engine::Preferences::GetInt(FerncrestBI::INSTALL_KEY, 0), 0);
    BI().TrackInstall(1, 1);  // the waiting copy is tried again; no second install is made
    ASSERT_TRUE(RunUntil([&] { return BI().InFlightCount() == 0; }));
    // One and not two: the second call found the install still waiting.
    EXPECT_EQ(BI().QueuedCount(), 1u);

    Restart();
    tracking->down = false;
    BI().Init();
    Settle();
    // A single accepted batch with a single install shows that the copy kept over the restart was
    // sent and Init added no other.
    ASSERT_EQ(tracking->Accepted().size(), 1u);
    EXPECT_EQ(Actions(tracking->Accepted()[0]), (std::vector<std::string>{"$install"}));
    EXPECT_EQ(engine::Preferences::GetInt(FerncrestBI::INSTALL_KEY, 0), 1);

    Restart();
    BI().Init();
    Settle();
    EXPECT_EQ(tracking->Accepted().size(), 1u);  // the second run sends no install
}

TEST_F(FerncrestBITest, TheThirtiethEventSendsAllAndAFailedBatchReturnsBehindNewerEvents)
{
    tracking->down = true;
    // 29 events stay below the sending threshold, so nothing may reach the server yet.
    for (int i = 0; i < 29; ++i)
        BI().SendEvent("e" + std::to_string(i), {}, -1, -1);
    EXPECT_TRUE(tracking->Seen().empty());
    BI().SendEvent("e29", {}, -1, -1);
    EXPECT_EQ(BI().InFlightCount(), 1u);
    // Queued while the batch of 30 is in flight. When that batch fails it is put behind this
    // event.
    BI().SendEvent("late", {}, -1, -1);
    ASSERT_TRUE(RunUntil([&] { return BI().InFlightCount() == 0; }));
    tracking->down = false;
    BI().Flash();
    Settle();
    ASSERT_EQ(tracking->Accepted().size(), 1u);
    const std::vector<std::string> actions = Actions(tracking->Accepted()[0]);
    // The 30 returned events and the late one make 31, sent in one batch as late, e0, up to e29.
    ASSERT_EQ(actions.size(), 31u);
    EXPECT_EQ(actions.front(), "late");
    EXPECT_EQ(actions[1], "e0");
    EXPECT_EQ(actions.back(), "e29");
}

TEST_F(FerncrestBITest, TheKeptQueueIsCappedOldestFirstAndAKilledSendIsKept)
{
    const std::size_t cap = FerncrestBI::MaxKept;
    // The cap is static, so it is lowered for this test and restored at its end.
    FerncrestBI::MaxKept = 20;
    FerncrestBIConfig::APPKey.clear();  // nothing is sent without a key
    base::LogCapture log;
    // 25 events against a cap of 20: from the 21st on, each new event pushes out the oldest one
    // and logs it. That makes five lines and drops e0 to e4, which leaves e5 in front.
    for (std::size_t i = 0; i < FerncrestBI::MaxKept + 5; ++i)
        BI().SendEvent("e" + std::to_string(i), {}, -1, -1);
    Settle();
    EXPECT_TRUE(tracking->Seen().empty());
    EXPECT_EQ(BI().QueuedCount(), FerncrestBI::MaxKept);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& line) { return line.find("1 oldest events dropped") != std::string::npos; }),
              5);
    EXPECT_FALSE(log.Contains("k3y"));

    FerncrestBIConfig::APPKey = "k3y";
    BI().Flash();  // in flight, then the process ends before the answer
    // No Settle before this, so the service never handles the answer. The batch must therefore
    // still be in the kept queue, or a kill at this moment would lose it.
    Restart();
    EXPECT_EQ(BI().QueuedCount(), FerncrestBI::MaxKept);
    BI().Flash();
    Settle();
    // The send cut off by the restart may or may not have reached the server, so the number of
    // batches is left open and the last one is examined.
    ASSERT_FALSE(tracking->Accepted().empty());
    const std::vector<std::string> actions = Actions(tracking->Accepted().back());
    EXPECT_EQ(actions.front(), "e5");
    FerncrestBI::MaxKept = cap;
}

TEST_F(FerncrestBITest, PaymentsRefuseARepeatedPropertyAndTimeZonesKeepTheirSign)
{
    base::LogCapture log;
    // orderId is already set from the second argument, so the repeated property refuses the whole
    // payment and nothing is queued.
    EXPECT_FALSE(BI().TrackPay(6.5, "o1", {{"orderId", "o2"}}));
    EXPECT_EQ(BI().QueuedCount(), 0u);
    // A payment goes out without waiting for thirty events or an explicit flush. The amount is
    // sent as the text "6.5".
    EXPECT_TRUE(BI().TrackPay(6.5, "o1", {{"item", "gem"}}));
    Settle();
    ASSERT_EQ(tracking->Accepted().size(), 1u);
    const Json pay = tracking->Accepted()[0]["$events"][0];
    EXPECT_EQ(pay["$props"].dump(), R"({"payAmount":"6.5","orderId":"o1","item":"gem"})");
    EXPECT_FALSE(pay.contains("level"));

    EXPECT_EQ(FerncrestBI::TimeZoneText(8 * 3600), "+08");
    // Only whole hours are kept: 19800 seconds is five and a half hours and gives "+05".
    EXPECT_EQ(FerncrestBI::TimeZoneText(5 * 3600 + 1800), "+05");
    EXPECT_EQ(FerncrestBI::TimeZoneText(-5 * 3600), "-05");
    EXPECT_EQ(FerncrestBI::TimeZoneText(0), "+00");
    EXPECT_EQ(FerncrestBI::TimeZoneText(-12 * 3600), "-12");
    EXPECT_EQ(FerncrestBI::Sign("{}", ""), KorvelFramework::Utility::Ecryption::MD5HashString("{}"));
}

TEST_F(FerncrestBITest, GravityEngineIsOpenByItsSwitchUntilTheLoginSaysOtherwise)
{
    GravityEngine& gate = GravityEngine::Instance();
    base::LogCapture log;
    // No login data has been set yet, so the switch alone decides.
    EXPECT_TRUE(gate.IsOpen());
    gate.Init();
    EXPECT_FALSE(log.Contains("GravityEngine.Init.fail IsOpen = false"));
    gate.IsOpenGravityEngine = false;
    gate.SendEvent("e", {});
    EXPECT_TRUE(log.Contains("GravityEngine.Init.fail IsOpen = false"));

    DataStruct::LoginData data;
    GameConfig config;
    config.ascribeto = DataStruct::ClassAscribeto{};
    config.ascribeto->isOpenGravity = 1;
    data.gameConfig = config;
    editor->SetLoginData(data);
    // The login's 1 opens the gate although the switch is still false from above.
    EXPECT_TRUE(gate.IsOpen());
    config.ascribeto->isOpenGravity = 0;
    // The login data holds its own copy of the config, so the changed value must be assigned again
    // before it is set.
    data.gameConfig = config;
    editor->SetLoginData(data);
    gate.IsOpenGravityEngine = true;
    // The reverse case: the login's 0 keeps the gate closed with the switch on.
    EXPECT_FALSE(gate.IsOpen());
}

} // namespace
} // namespace KorvelSDK

namespace KorvelSDK
{
namespace
{
TEST_F(FerncrestBITest, TheInstalledServicesTrackTheInstallOnceTheSdkHasStarted)
{
    InstallOnlineServices();
    Settle();
    // Installing the services only prepares them; the install event has to wait for InitComplete.
    EXPECT_TRUE(tracking->Seen().empty());
    SDKEvent::InitComplete.Invoke();
    // The signal is raised twice on purpose, and still only one install may be accepted.
    SDKEvent::InitComplete.Invoke();
    Settle();
    ASSERT_EQ(tracking->Accepted().size(), 1u);
    EXPECT_EQ(Actions(tracking->Accepted()[0]), (std::vector<std::string>{"$install"}));
    // The factory is set through a static call, so it is cleared here and not left behind for
    // later tests.
    IArchivesManager::SetFactory(nullptr);
}
} // namespace
} // namespace KorvelSDK
