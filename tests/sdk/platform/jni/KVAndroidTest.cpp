/*
 * Runs the Android component against a real Java VM whose test host can answer at once, later,
 * twice or never, or throw. A request goes from KVAndroid or the manager through AndroidUtil and
 * the JNI bridge to a static Java method. Answers come back as JSON messages to
 * "androidReceiverObj" and are heard on the next tick, so tests call Frames before they look for
 * them. Callbacks, SDK events and the recording screens write to one shared log, which is compared
 * with exact text alongside the host's record of calls.
 */
#include "sdk/platform/android/KVAndroid.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "JvmEnvironment.h"
#include "engine/core/Device.h"
#include "base/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/platform/PlatformComponents.h"
#include "sdk/core/config/AndroidConfig.h"
#include "sdk/platform/android/AndroidSaveToAlbum.h"
#include "sdk/platform/android/AndroidUtil.h"

namespace KorvelSDK
{
namespace
{
using Testing::JavaHost;
using Testing::JvmEnvironment;

// Used in two wrappings: under "data" in the reply to getLoginData, and under "logindata" in a
// login message. The version 3 is the value tests look for to know that this data was read.
constexpr const char* LOGIN_DATA = R"({"archivesVersion":3,"gameConfig":{"isOpenPay":0,"isAgeApp":100},"userTag":"t"})";

/// Quiet screens: the loading overlay and the toasts only leave a trace.
class RecordingScreens : public KVScreens
{
public:
    // Keeps a reference to the fixture's log, so the screens must not be used once the fixture is
    // gone.
    explicit RecordingScreens(std::vector<std::string>& log) : trace(log) {}
    void ShowLoading(float) override { trace.push_back("loading"); }
    void HideLoading() override { trace.push_back("loading hidden"); }
    void Toast(const std::string& text, float) override { trace.push_back("toast " + text); }

private:
    std::vector<std::string>& trace;
};

// Gives each test a fresh world, a reset Java host and a KVAndroid that is also installed in the
// manager, so requests can be made on either level and end in the same log.
class KVAndroidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(JvmEnvironment::VM(), nullptr);
        // Drops what earlier code made the VM print, so that the check in TearDown concerns this
        // test alone.
        JvmEnvironment::TakeOutput();
        host.Reset();
        // The screen size is part of the JSON sent for a custom ad, so it has to be fixed for an
        // exact comparison.
        engine::Device::SetScreenSize(1080, 1920);
        ASSERT_NE(KorvelFramework::RoutineManager::Instance().GetRunObject(), nullptr);
        android = engine::SceneObject::Create("KorvelSDK")->AddComponent<KVAndroid>();
        android->Init();
        android->SetIsOpenVibrate(true);
        KVSDKManager& manager = KVSDKManager::Instance();
        manager.SetSDK(android);
        // The manager owns the screens, yet they write to this fixture's log, which puts the
        // overlay and the callbacks in one sequence.
        manager.SetScreens(std::make_unique<RecordingScreens>(log));
        SDKEvent::RewardClose.Subscribe([this](bool watched) { log.push_back("RewardClose " + std::string(watched ? "true" : "false")); });
        SDKEvent::PaySuc.Subscribe([this](const DataStruct::GoodsData& goods) { log.push_back("PaySuc " + std::to_string(goods.actionId)); });
    }
    void TearDown() override
    {
        // These are reached through static access and outlive the fixture; shutting them down
        // keeps requests and settings of one test out of the next. The VM's output is checked
        // last, so warnings raised by the shutdown count too.
        KV::Shutdown();
        AndroidUtil::Shutdown();
        AndroidSaveToAlbum::Shutdown();
        // Checked JNI prints a warning for a pending exception left behind or local references piling up.
        EXPECT_EQ(JvmEnvironment::TakeOutput(), "");
    }

    // A waiting message needs one tick. A higher count serves to show that nothing arrives later
    // either.
    void Frames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            world.Tick(0.1);
    }
    KVSDKBase::Callback Note(const std::string& what)
    {
        return [this, what] { log.push_back(what); };
    }
    // Adds " not shown" on false, so "inters" in the log means shown and "inters not shown" means
    // refused.
    KVSDKBase::BoolCallback NoteShown(const std::string& what)
    {
        return [this, what](bool shown) { log.push_back(what + (shown ? "" : " not shown")); };
    }
    KVSDKBase::TextCallback NoteText(const std::string& what)
    {
        return [this, what](const std::string& text) { log.push_back(what + ": " + text); };
    }
    KVSDKBase::GoodsCallback NoteGoods(const std::string& what)
    {
        // The price is cut to a whole number to keep the text short: action 7, price 6 and order
        // "SN-1" give "paid 7 6 SN-1". Without an order number the text ends in a space, as in
        // "delivered 0 0 ".
        return [this, what](const DataStruct::GoodsData& goods) {
            log.push_back(what + " " + std::to_string(goods.actionId) + " " + std::to_string(static_cast<int>(goods.price)) +
                          " " + goods.orderId);
        };
    }
    // Joins and clears, so each check sees what was logged since the one before. Tests that need
    // the text twice must keep the result.
    std::string TakeLog()
    {
        std::string joined;
        for (const std::string& line : log)
            joined += (joined.empty() ? "" : "; ") + line;
        log.clear();
        return joined;
    }

    engine::World world;
    // Looks up its Java class while the fixture is being constructed, so the VM has to exist by
    // then; the global environment creates it before the first test.
    JavaHost host{AndroidJavaBridge::ProcessBridge()};
    KVAndroid* android = nullptr;
    std::vector<std::string> log;
};

// Makes the calls in a fixed order and compares the host's whole record, so a wrong argument, an
// extra call or a changed order fails.
TEST_F(KVAndroidTest, EveryNativeMethodIsCalledWithTheArgumentsOfItsRow)
{
    host.Set("channel", "kv-channel");
    host.Set("openid", "OPEN-1");
    host.Set("key", "value");
    host.Set("header", R"({"uuid":"U-1","channel":"c","umid":"m","device":"d","platform":"2"})");
    host.Set("loginData", std::string(R"({"code":200,"msg":"ok","data":)") + LOGIN_DATA + "}");
    base::LogCapture capture;

    EXPECT_EQ(android->GetPlatformString(), "kv-channel");
    bool online = false;
    // Answered inside the call: `online` is checked on the next line without a frame in between.
    android->GetOnLineData([&] { online = true; }, NoteText("login fail"));
    EXPECT_TRUE(online);
    // A null success callback is accepted. The host is given no answer to send for this request,
    // so the failure callback stays silent too.
    AndroidUtil::Instance().NativeLogin(nullptr, NoteText("native login fail"));
    EXPECT_EQ(android->GetOpenId(), "OPEN-1");
    EXPECT_EQ(AndroidUtil::Instance().GetStringValue("key"), "value");
    EXPECT_EQ(android->GetUUID(), "U-1");
    EXPECT_EQ(android->GetUUID(), "U-1"); // the header is read once
    android->ShowBanner(KVRect{});
    android->HideBanner();
    android->ResetBanner();
    android->ShowInters(NoteShown("inters"), "menu");
    android->ShowIntersByFinish(2, NoteShown("finish"), "finish");
    android->ShowIntersByPause(2, NoteShown("pause"), "pause");
    android->ShowInsterByOther(2, NoteShown("other"), "other");
    // Even with four zeros the host receives a size of 600 by 800 and a position, as the expected
    // JSON below shows.
    android->ShowCustomAd(0, 0, 0, 0);
    android->HideCustomAd();
    // Rewarded videos and payments share the Java method callPay. A video passes the reserved id
    // 2200, while a payment passes its own action id.
    android->ShowReward("revive", Note("reward"), Note("reward fail"));
    android->CallPay(7, NoteGoods("paid"), NoteText("pay fail"));
    // Empty goods still count as delivered once the host has taken the call, and log zeros with no
    // order number.
    android->DeliverySuc(DataStruct::GoodsData{}, NoteGoods("delivered"), NoteText("delivery fail"));
    android->CheckReplenishment(NoteGoods("replenish"), NoteText("replenish fail"));
    android->ReplenishmentSuc(DataStruct::GoodsData{}, Note("replenished"), NoteText("replenished fail"));
    android->VibrateShort();
    android->VibrateLong();

    // ShowInters and ShowIntersByFinish both become showResultAd, while pause and other have
    // methods of their own. The header appears once although the identifier was asked for twice.
    EXPECT_EQ(host.TakeCalls(), "getChannel()\n"
                                "getLoginData()\n"
                                "JniUtil.getStringValue(loginData)\n"
                                "getValue2(openid)\n"
                                "JsUtil.getStringValue(key)\n"
                                "getHeader()\n"
                                "callAndroid(2102)\n"
                                "callAndroid(2103)\n"
                                "callAndroid(2203)\n"
                                "showResultAd(true,300.0)\n"
                                "showResultAd(true,300.0)\n"
                                "showPauseAd(true,300.0)\n"
                                "showOtherSpotsAd(ShowInsterByOther)\n"
                                "showSpotsAd({\"adtype\":0,\"pageType\":\"OTHER\","
                                "\"winSize\":{\"width\":1080.0,\"height\":1920.0,\"x\":0.0,\"y\":0.0,\"z\":0.0},"
                                "\"nowSize\":{\"width\":600.0,\"height\":800.0,\"x\":0.0,\"y\":0.0,\"z\":0.0},"
                                "\"nowPos\":{\"width\":0.0,\"height\":0.0,\"x\":-440.0,\"y\":860.0,\"z\":0.0}})\n"
                                "closeSpotsAd()\n"
                                "callPay(2200)\n"
                                "callPay(7)\n"
                                "callPayBack(1)\n"
                                "gameMain()\n"
                                "callPayBack(1)\n"
                                "Vibrate(50)\n"
                                "Vibrate(80)");
    // The interstitials answer as their call returns; deliveries once they went through.
    EXPECT_EQ(TakeLog(), "inters; finish; pause; other; delivered 0 0 ; replenished");
    ASSERT_TRUE(android->GetLoginData().has_value());
    EXPECT_EQ(android->GetLoginData()->archivesVersion, 3);
    EXPECT_EQ(android->GetAge(), 0); // isAgeApp 100
    EXPECT_TRUE(android->IsOpenPay()); // isOpenPay 0 is open on Android
    // Looks through the whole captured log, so a new log line that prints the identifier anywhere
    // fails here.
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("U-1"), std::string::npos) << line; // the device identifier is masked
}

// One row of the table: which request to make, the message the host sends in reply, and the log
// expected after one frame. An empty `heard` means the message must be ignored.
struct AnswerCase
{
    std::string request;
    std::string answer;
    std::string heard;
};

// All rows run on the same component, one after another, so each row has to leave nothing waiting
// for the next.
TEST_F(KVAndroidTest, EveryAnswerOfTheTableReachesItsCallbackOnce)
{
    // The code picks the kind of answer and the flag its outcome. For code 100, flag 0 fails the
    // payment and 1 completes it, while 2 and 3 belong to the replenishment request.
    const AnswerCase cases[] = {
        {"reward", R"({"code":2200,"flag":1})", "reward; RewardClose true"},
        {"reward", R"({"code":2200,"flag":0})", "reward fail; RewardClose false"},
        {"pay", R"({"code":100,"flag":0})", "pay fail: pay fail"},
        {"pay", R"({"code":100,"flag":1,"action_id":7,"price":6,"orderSn":"SN-1"})", "paid 7 6 SN-1; PaySuc 7"},
        // Flag 2 raises the replenishment path alone: a PaySuc listener would grant the goods a second time.
        {"replenish", R"({"code":100,"flag":2,"action_id":8,"price":3,"orderSn":"SN-2"})", "replenish 8 3 SN-2"},
        {"replenish", R"({"code":100,"flag":3})", "replenish fail: AndroidReceiver.ReplenishmentFail"},
        {"login", std::string(R"({"code":200,"logindata":)") + LOGIN_DATA + "}", "login 3"},
        {"login", R"({"code":200})", "login fail: ReceiverData.logindata = null"},
        {"login", R"({"code":500})", "login fail: AndroidReceiver.OnLoginFail"},
        // Ignored: a flag or code of no row, an empty object (code -1); the request still waits.
        {"pay", R"({"code":100,"flag":9})", ""},
        {"pay", R"({"code":777,"flag":1})", ""},
        {"pay", "{}", ""},
        // Text that is not JSON loses the answer: the waiting call fails rather than waiting for ever.
        {"pay", "{\"code\":100,", "pay fail: AndroidReceiver.ReceiverResult.error = not valid JSON*"},
    };
    for (const AnswerCase& c : cases)
    {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.request + " <- " + c.answer);
        const std::string& request = c.request;
        // Picks the Java method that the request will reach, since answers are scripted per
        // method. Rewards and payments both map to callPay.
        const std::string method = request == "reward" || request == "pay" ? "callPay"
                                   : request == "replenish"               ? "gameMain"
                                                                          : "JniUtil.getStringValue";
        // With "now" the host answers while the call is still running, the earliest moment an
        // answer can come.
        host.Script(method, "now", c.answer);
        if (request == "reward")
            android->ShowReward("s", Note("reward"), Note("reward fail"));
        else if (request == "pay")
            android->CallPay(7, NoteGoods("paid"), NoteText("pay fail"));
        else if (request == "replenish")
            android->CheckReplenishment(NoteGoods("replenish"), NoteText("replenish fail"));
        else
            AndroidUtil::Instance().NativeLogin(
                [this](const DataStruct::LoginData& data) { log.push_back("login " + std::to_string(data.archivesVersion)); },
                NoteText("login fail"));
        EXPECT_EQ(TakeLog(), ""); // a synchronous answer still comes on the next frame
        Frames();
        // Taken once into a variable, because TakeLog clears the log and the prefix comparison
        // below reads the text repeatedly.
        const std::string heard = TakeLog();
        // A trailing "*" stands for the parser's own words.
        if (!c.heard.empty() && c.heard.back() == '*')
            EXPECT_EQ(heard.substr(0, c.heard.size() - 1), c.heard.substr(0, c.heard.size() - 1));
        else
            EXPECT_EQ(heard, c.heard);
        // A pending request left by an ignored answer ends before the next case.
        AndroidUtil::Instance().PaySuc = nullptr;
        AndroidUtil::Instance().PayFail = nullptr;
        host.TakeCalls();
    }
}

// The answer is sent by a Java thread, but the callback must run on the thread that ticks the
// world, where game code may touch the scene.
TEST_F(KVAndroidTest, RewardThroughTheManagerIsAnsweredFromAJavaThreadOnTheMainThread)
{
    host.Script("callPay", "later", R"({"code":2200,"flag":1})");
    // A default id equals no running thread, so the last check also fails if the reward was never
    // granted.
    std::thread::id ranOn;
    KVSDKManager::Instance().ShowReward([&] { ranOn = std::this_thread::get_id(); log.push_back("granted"); },
                                        Note("not granted"));
    EXPECT_EQ(host.TakeCalls(), "callPay(2200)");
    host.ReleaseLaterAndJoin(); // the host's thread has answered and ended
    // The Java thread has already ended, so the answer is waiting in the queue and not still on
    // its way; only the manager's loading overlay has been logged.
    EXPECT_EQ(TakeLog(), "loading");
    Frames();
    // The overlay is gone before the reward is granted, and the event comes last.
    EXPECT_EQ(TakeLog(), "loading hidden; granted; RewardClose true");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Takes one purchase from payment to delivery through the manager, with a host that reports the
// payment twice.
TEST_F(KVAndroidTest, PaymentAndDeliveryThroughTheManagerReportSuccessOnce)
{
    host.Script("callPay", "twice", R"({"code":100,"flag":1,"action_id":5,"price":6,"orderSn":"SN-5"})");
    AndroidConfig::IsOpenPayDefault = true; // no login data: payments follow the default
    KVSDKManager& manager = KVSDKManager::Instance();
    DataStruct::GoodsData paid;
    base::LogCapture capture;
    manager.CallPay(5, [&](const DataStruct::GoodsData& goods) { paid = goods; log.push_back("paid"); },
                    NoteText("pay fail"));
    // Both copies of the answer are handled in this one tick. The first ends the waiting request,
    // so the second finds nobody waiting and is logged as ignored.
    Frames();
    EXPECT_TRUE(capture.Contains("AndroidReceiver.ReceiverResult.ignored = code 100 flag 1"));
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("SN-5"), std::string::npos) << line; // order numbers are masked
    // The repeated answer is logged and ignored: one payment, one event.
    EXPECT_EQ(TakeLog(), "loading; paid; loading hidden; PaySuc 5");
    EXPECT_EQ(paid.orderId, "SN-5");
    // The purchase stays open after the payment and is closed by the delivery, as the second
    // IsPaying check shows.
    EXPECT_TRUE(manager.IsPaying());
    manager.DeliverySuc(paid, NoteGoods("delivered"), NoteText("delivery fail"));
    // Searches instead of comparing the whole log, so other lines written during the delivery do
    // not matter.
    EXPECT_NE(TakeLog().find("delivered 5 6 SN-5"), std::string::npos);
    EXPECT_FALSE(manager.IsPaying());
    EXPECT_EQ(host.TakeCalls(), "callPay(5)\ncallPayBack(1)");

    // A delivery the host cannot take fails only: the order stays open for the replenishment check.
    host.Script("callPayBack", "throw");
    // Goes to the component directly, so the log holds the component's own answer and nothing from
    // the manager.
    android->DeliverySuc(paid, NoteGoods("delivered"), NoteText("delivery fail"));
    EXPECT_EQ(TakeLog(), "delivery fail: java.lang.IllegalStateException: host failure in callPayBack");
}

// First makes calls that throw in Java, which must fail before they return, then sends the answers
// those calls would have had.
TEST_F(KVAndroidTest, CallsTheHostCannotMakeFailAtOnceAndLateAnswersAreIgnored)
{
    host.Script("callPay", "deny");
    android->ShowReward("s", Note("reward"), Note("reward fail"));
    android->CallPay(7, NoteGoods("paid"), NoteText("pay fail"));
    // The reward failure carries no text and raises no RewardClose, while the payment failure
    // passes on the Java exception's class and message.
    EXPECT_EQ(TakeLog(), "reward fail; pay fail: java.lang.SecurityException: permission denied for callPay");
    host.Script("gameMain", "throw");
    android->CheckReplenishment(NoteGoods("replenish"), NoteText("replenish fail"));
    EXPECT_EQ(TakeLog(), "replenish fail: java.lang.IllegalStateException: host failure in gameMain");
    host.Script("showResultAd", "throw");
    android->ShowInters([this](bool shown) { log.push_back(shown ? "shown" : "not shown"); }, "s");
    EXPECT_EQ(TakeLog(), "not shown");

    // The host answers after all: nothing waits any more, so nothing runs.
    base::LogCapture capture;
    // Both messages would have been successes. The failed calls left no request behind, so each is
    // logged as ignored and grants nothing.
    host.Send("androidReceiverObj", "ReceiverResult", R"({"code":100,"flag":1,"action_id":7})");
    host.Send("androidReceiverObj", "ReceiverResult", R"({"code":2200,"flag":1})");
    Frames();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_TRUE(capture.Contains("AndroidReceiver.ReceiverResult.ignored = code 100 flag 1"));
    EXPECT_TRUE(capture.Contains("AndroidReceiver.ReceiverResult.ignored = code 2200 flag 1"));
}

// Stands outside the fixture because the manager has to install the platform component itself
// here, where the fixture would already have set one.
TEST(KVAndroidStartUp, TheChainInstallsTheAndroidComponentAndReadsTheHostsLogin)
{
    engine::World world;
    JavaHost host{AndroidJavaBridge::ProcessBridge()};
    host.Reset();
    host.Set("loginData", std::string(R"({"code":200,"msg":"ok","data":)") + LOGIN_DATA + "}");
    SDKConfig::AddEditorComponent = false;
    // Must come before Init, which picks the component from those registered.
    RegisterPlatformComponents();
    std::vector<std::string> steps;
    // Subscribed before Init, so that steps finishing inside Init are recorded as well. A failed
    // step gets " failed" after its name and would not match the list below.
    KVSDKManager::Instance().stepDone.Subscribe(
        [&](const std::string& step, bool ok) { steps.push_back(step + (ok ? "" : " failed")); });
    KVSDKManager::Instance().Init();
    // A few frames are allowed for the chain, since its steps need not all finish inside Init.
    for (int i = 0; i < 5; ++i)
        world.Tick(0.1);

    EXPECT_NE(dynamic_cast<KVAndroid*>(KV::SDK()), nullptr);
    // Fatal, because the comparison below takes the first four entries and must not run past the
    // end of a shorter list. Steps after the fourth are left open.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 4),
              (std::vector<std::string>{"GameLoader", "LaunchTimes", "Platform", "OnlineData"}));
    ASSERT_TRUE(KV::SDK()->GetLoginData().has_value());
    EXPECT_EQ(KV::SDK()->GetLoginData()->archivesVersion, 3);
    EXPECT_NE(host.TakeCalls().find("getLoginData()"), std::string::npos);
    KV::Shutdown();
    // Logging is switched for the whole process, and other tests capture log lines, so it is left
    // on.
    base::Log::SetEnabled(true);
    EXPECT_EQ(JvmEnvironment::TakeOutput(), "");
}

/// The real VM, with "com.util.JsUtil" answered by the older class "com.util.OldJsUtil".
class OlderHostBridge : public AndroidJavaBridge
{
public:
    base::Result<std::shared_ptr<JavaClass>> FindClass(const std::string& dottedName) override
    {
        // Swaps one name and passes the others through. The class that comes back is a real one,
        // so the missing methods fail in the actual JNI lookup and the error text names OldJsUtil.
        return vm->FindClass(dottedName == "com.util.JsUtil" ? "com.util.OldJsUtil" : dottedName);
    }
    // This is the process's ordinary bridge, not a JavaVM handle.
    std::shared_ptr<AndroidJavaBridge> vm = AndroidJavaBridge::ProcessBridge();
};

// Each request must run its failure callback inside the call, as there is no frame here, while a
// method the older class does have still gets through.
TEST_F(KVAndroidTest, MethodsAnOlderHostLacksFailAtOnce)
{
    // Replaces the bridge of AndroidUtil alone. The fixture's `host` keeps the ordinary one and
    // can still read the recorded calls.
    AndroidUtil::Instance().SetBridge(std::make_shared<OlderHostBridge>());
    android->ShowBanner(KVRect{});
    android->ShowReward("s", Note("reward"), Note("reward fail"));
    android->ShowInters(NoteShown("inters"), "s");
    android->CallPay(7, NoteGoods("paid"), NoteText("pay fail"));
    android->DeliverySuc(DataStruct::GoodsData{}, NoteGoods("delivered"), NoteText("delivery fail"));
    const std::string heard = TakeLog();
    // Compares what was logged before the payment failure exactly; the longer error texts after it
    // are searched for their important parts.
    EXPECT_EQ(heard.substr(0, heard.find("pay fail")), "reward fail; inters not shown; ");
    EXPECT_NE(heard.find("pay fail: no static method com.util.OldJsUtil.callPay(I)V: java.lang.NoSuchMethodError"),
              std::string::npos)
        << heard;
    EXPECT_NE(heard.find("delivery fail: no static method com.util.OldJsUtil.callPayBack(I)V"), std::string::npos);
    EXPECT_EQ(host.TakeCalls(), "OldJsUtil.callAndroid(2102)"); // what the older host has still works
}

TEST_F(KVAndroidTest, RewardedVideoActionIdIsNoPayment)
{
    // With this id callPay would ask the host for a rewarded video, so the payment is refused
    // before Java is reached and the host records no call.
    android->CallPay(AndroidUtil::ACTION_AD_REWARD, NoteGoods("paid"), NoteText("pay fail"));
    EXPECT_EQ(TakeLog(), "pay fail: AndroidUtil.CallPay.error = action id 2200 is reserved for rewarded videos");
    EXPECT_EQ(host.TakeCalls(), "");
}

// A request that never gets its answer must not block the next one. The second request takes its
// place, and the one answer that arrives runs the second callback alone.
TEST_F(KVAndroidTest, AnUnansweredRequestLeavesLaterOnesWorking)
{
    host.Script("callPay", "never");
    android->ShowReward("s", Note("reward"), Note("reward fail"));
    Frames(3);
    EXPECT_EQ(TakeLog(), "");
    host.Script("callPay", "now", R"({"code":2200,"flag":1})");
    android->ShowReward("s", Note("second reward"), Note("second reward fail"));
    Frames();
    EXPECT_EQ(TakeLog(), "second reward; RewardClose true");
}

// Takes the header through three states in turn: a call that throws, text that cannot be parsed,
// and a good value.
TEST_F(KVAndroidTest, WithoutTheHostsHeaderTheDeviceKeepsItsOwnIdentifier)
{
    host.Script("getHeader", "throw");
    const std::string own = android->GetUUID();
    EXPECT_EQ(own.size(), 32u); // the SDK's own identifier, not an empty one every player would share
    // Ends the scripted exception, so the next read gets the header text set below.
    host.Script("getHeader", "never");
    host.Set("header", "{\"uuid\":");
    // The same value as before shows that the own identifier is kept and not made anew on each
    // call.
    EXPECT_EQ(android->GetUUID(), own);
    host.Set("header", R"({"uuid":"U-2"})");
    EXPECT_EQ(android->GetUUID(), "U-2"); // an unreadable header was not cached
}

// Tries the same save without and then with the permission, and checks the callback, the Java
// calls and the file on disk.
TEST_F(KVAndroidTest, AlbumSavingNeedsThePermissionAndReportsEitherWay)
{
    // The process id in the name keeps test runs at the same time from sharing a folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("sinkhaven-album-test-" + std::to_string(::getpid()));
    // Removes what an earlier run with the same process id may have left, since the files are
    // counted below.
    std::filesystem::remove_all(folder);
    // Set before the first save, so pictures go to the test folder and not to the default one.
    AndroidSaveToAlbum::Instance().folder = folder.string();
    const engine::Texture picture(4, 4);
    const engine::Texture* texture = &picture;
    // The refused save fails at once but also asks the player for the permission, so a later
    // attempt can succeed.
    android->SaveImageToAlbum(*texture, Note("saved"), NoteText("not saved"));
    EXPECT_EQ(TakeLog(), std::string("not saved: ") + AndroidSaveToAlbum::NO_PERMISSION);
    EXPECT_EQ(host.TakeCalls(), "hasPermission(android.permission.WRITE_EXTERNAL_STORAGE)\n"
                                "requestPermission(android.permission.WRITE_EXTERNAL_STORAGE)");

    host.Set(AndroidSaveToAlbum::PERMISSION, "granted");
    android->SaveImageToAlbum(*texture, Note("saved"), NoteText("not saved"));
    EXPECT_EQ(TakeLog(), "saved");
    // Exactly one file: the second save wrote it, and the refused one left nothing behind. Fatal,
    // because the next line reads the first directory entry.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    const std::string file = std::filesystem::directory_iterator(folder)->path().string();
    EXPECT_NE(file.find("/image_"), std::string::npos);
    // The host must be told the path of the very file that was written, so the path is taken from
    // the disk and not assumed.
    EXPECT_NE(host.TakeCalls().find("scanFile(" + file + ")"), std::string::npos);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace KorvelSDK
