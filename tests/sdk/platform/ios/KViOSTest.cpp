/*
 * Drives the iOS SDK component against a scripted C host and a local HTTP server, then compares
 * the host calls and the callbacks with exact text. Callbacks and SDK events write short lines to
 * one log in the fixture, so a single comparison shows both what ran and in which order. Answers
 * sent through kv_ios_send_message are heard when the world ticks, so a test calls Frame before it
 * looks for them. Order requests go over real HTTP and need PumpUntil, which keeps updating the
 * client until the log has something in it.
 */
#include "sdk/platform/ios/KViOS.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/http/HttpManager.h"
#include "framework/ui/routine/RoutineManager.h"
#include "iOSHostStandIn.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/KViOSConfig.h"
#include "sdk/platform/ios/iOSHost.h"
#include "sdk/platform/ios/iOSUtil.h"

namespace KorvelSDK
{
namespace
{
/// The publisher's order endpoints on 127.0.0.1, with answers the test sets.
class OrderServer
{
public:
    // Returns once the listener is running, so a test can put BaseUrl into the configuration and
    // send a request straight away.
    OrderServer()
    {
        // One request per connection: no server thread is left waiting on an idle connection when
        // the destructor stops and joins.
        server.set_keep_alive_max_count(1);
        server.Post("/mini/order/unifyCreateOrder", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's own threads while the test thread reads `seen`, hence
            // the lock.
            std::lock_guard lock(mutex);
            seen.push_back("POST " + req.path + " " + req.body);
            res.set_content(createAnswer, "application/json");
        });
        server.Put("/mini/order/updateOrderStatus", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // The status report carries its values as request parameters, so they are noted one by
            // one instead of as a raw body.
            seen.push_back("PUT status=" + req.get_param_value("status") + " orderSn=" + req.get_param_value("orderSn"));
            res.set_content(statusAnswer, "application/json");
        });
        // The system picks a free port, so test runs side by side do not collide. The port has to
        // be known before BaseUrl is used.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Also ensures that stop() in the destructor meets a running server, even when a test ends
        // at once.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OrderServer()
    {
        // stop() makes listen_after_bind return, and that lets the join finish. Destroying a
        // thread that is still joinable would terminate the process.
        server.stop();
        thread.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    std::mutex mutex;
    std::vector<std::string> seen;
    // The default is a complete success: code 200 together with the order in `data`. Code 200
    // alone is treated as a failure by CreateOrder.
    std::string createAnswer = R"({"code":200,"msg":"ok","data":{"price":6,"actionId":3,"orderId":"O-1"}})";
    std::string statusAnswer = R"({"code":200,"msg":"ok"})";

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

class KViOSTest : public ::testing::Test
{
protected:
    // The host is reset first, so that Init meets default answers, and the recorded calls are
    // dropped last, so that a test sees its own calls alone.
    void SetUp() override
    {
        standin_reset();
        // A fatal assertion: nothing below makes sense without the object that drains the queued
        // host messages.
        ASSERT_NE(KorvelFramework::RoutineManager::Instance().GetRunObject(), nullptr);
        ios = engine::SceneObject::Create("KorvelSDK")->AddComponent<KViOS>();
        ios->Init();
        ios->SetIsOpenVibrate(true);
        // The events share the log with the callbacks, which lets a test check their order: a
        // granted reward reads "reward; RewardClose true".
        SDKEvent::RewardClose.Subscribe([this](bool watched) { log.push_back(watched ? "RewardClose true" : "RewardClose false"); });
        SDKEvent::DeliverySuc.Subscribe([this](const DataStruct::GoodsData&) { log.push_back("DeliverySuc"); });
        standin_take_calls();
    }
    void TearDown() override
    {
        // Both are reached through static access and would outlive the fixture, so they are shut
        // down for the next test to start afresh.
        KV::Shutdown();
        iOSUtil::Shutdown();
    }

    // One tick is enough to deliver the host messages queued so far.
    void Frame() { world.Tick(0.1); }
    // Pumps the HTTP client until `done` or a generous wall-clock bound (a hung server fails the test).
    template <class Done>
    void PumpUntil(Done done)
    {
        // Running out of time is not reported here: the loop simply ends, and the caller's check
        // of the still empty log then fails. The steady clock keeps the bound independent of
        // changes to the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until)
        {
            KorvelFramework::HttpManager::Instance().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    KVSDKBase::Callback Note(const std::string& what)
    {
        // `what` is copied because the caller's string may be gone when the host answers a frame
        // later. `this` is not kept alive, so the callback must not run after the fixture has
        // ended.
        return [this, what] { log.push_back(what); };
    }
    KVSDKBase::TextCallback NoteText(const std::string& what)
    {
        return [this, what](const std::string& text) { log.push_back(what + ": " + text); };
    }
    // Joins the entries with "; " and clears the log, so each check covers what happened since the
    // one before. The entries "a" and "b" give "a; b", and an empty log gives "", which is how
    // tests check that nothing ran.
    std::string TakeLog()
    {
        std::string joined;
        for (const std::string& line : log)
            joined += (joined.empty() ? "" : "; ") + line;
        log.clear();
        return joined;
    }

    engine::World world;
    KViOS* ios = nullptr;
    std::vector<std::string> log;
};

// Calls the operations in a fixed order and compares the host's whole record at once, so a
// missing, extra or reordered call fails as well as a wrong argument.
TEST_F(KViOSTest, EveryOperationCallsItsHostFunction)
{
    standin_set_text("kv_ios_get_uuid", "IOS-UUID");
    standin_set_text("kv_ios_is_load_reward", "1");
    ios->ShowBanner(KVRect{});
    ios->HideBanner();
    // There is no Frame in this test, so the three interstitial callbacks found in the log must
    // have run inside their calls.
    ios->ShowInters([this](bool shown) { log.push_back(shown ? "inters" : "no inters"); }, "menu");
    ios->ShowIntersByPause(4, [this](bool shown) { log.push_back(shown ? "pause" : "no pause"); }, "pause");
    ios->ShowIntersByFinish(5, [this](bool shown) { log.push_back(shown ? "finish" : "no finish"); }, "end");
    ios->ShowReward("revive", Note("reward"), Note("no reward"));
    EXPECT_TRUE(ios->IsLoadReward());
    EXPECT_EQ(ios->GetUUID(), "IOS-UUID");
    // No text is scripted for the header, and that reads as empty text.
    EXPECT_EQ(iOSUtil::Instance().GetHeader(), "");
    iOSUtil::Instance().ShowRate();
    ios->VibrateShort();
    ios->VibrateLong();
    const engine::Texture picture(2, 2);
    ios->SaveImageToAlbum(picture, Note("saved"), NoteText("not saved"));
    iOSUtil::Instance().JniLevel("lv=3");
    iOSUtil::Instance().AdTrackBuyPust("v=1");
    // The picture's size is computed from the same texture, so the expectation does not depend on
    // how well the PNG encoder compresses.
    EXPECT_EQ(std::string(standin_take_calls()), "kv_ios_show_banner()\n"
                                                 "kv_ios_hide_banner()\n"
                                                 "kv_ios_show_inters(menu)\n"
                                                 "kv_ios_show_inters_by_pause(4,pause)\n"
                                                 "kv_ios_show_inters_by_finish(5,end)\n"
                                                 "kv_ios_show_reward(revive)\n"
                                                 "kv_ios_is_load_reward()\n"
                                                 "kv_ios_get_uuid()\n"
                                                 "kv_ios_get_header()\n"
                                                 "kv_ios_show_rate()\n"
                                                 "kv_ios_vibrate_short()\n"
                                                 "kv_ios_vibrate_long()\n"
                                                 "kv_ios_save_image_to_album(" +
                                                     std::to_string(picture.EncodeToPng().size()) + " bytes,png)\n"
                                                 "kv_ios_jni_level(lv=3)\n"
                                                 "kv_ios_ad_track_buy_pust(v=1)");
    EXPECT_EQ(TakeLog(), "inters; pause; finish"); // the video and the picture wait for their answers
    EXPECT_EQ(ios->GetRuntimePlatform(), KViOS::RUNTIME_IPHONE);
    EXPECT_EQ(ios->GetPlatformString(), "appstore");
}

// Runs one reward request per answer, then sends an answer that no request is waiting for.
TEST_F(KViOSTest, RewardAnswersOnceAndOnlyTextOneRewards)
{
    // "1" grants the reward. "0", an empty text and an unknown word all take the failure path and
    // report RewardClose false.
    const char* answers[] = {"1", "0", "", "yes"};
    for (const char* answer : answers)
    {
        SCOPED_TRACE(answer);
        standin_set_answer("kv_ios_show_reward", "CallRewardComplete", answer);
        ios->ShowReward("s", Note("reward"), Note("no reward"));
        EXPECT_EQ(TakeLog(), ""); // heard on the next frame, not inside the host's call
        Frame();
        EXPECT_EQ(TakeLog(), std::string(answer) == "1" ? "reward; RewardClose true" : "no reward; RewardClose false");
    }
    // Repeated or unasked answers are logged and ignored.
    base::LogCapture capture;
    // The loop has answered its requests, so this message finds none waiting: neither a callback
    // nor the event may run a second time.
    kv_ios_send_message("iOSReceiverObj", "CallRewardComplete", "1");
    Frame();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_TRUE(capture.Contains("iOSReceiver.CallRewardComplete.ignored"));
}

// Has no Frame on purpose: a request the host refuses must run its failure callback before the
// call returns, since no answer will follow.
TEST_F(KViOSTest, WhatTheHostCannotDoFailsAtOnce)
{
    standin_set_status("kv_ios_show_reward", KV_IOS_UNAVAILABLE);
    standin_set_status("kv_ios_show_inters_by_pause", KV_IOS_UNAVAILABLE);
    standin_set_status("kv_ios_save_image_to_album", KV_IOS_UNAVAILABLE);
    standin_set_status("kv_ios_get_uuid", KV_IOS_UNAVAILABLE);
    ios->ShowReward("s", Note("reward"), Note("no reward"));
    ios->ShowIntersByPause(1, [this](bool shown) { log.push_back(shown ? "pause" : "no pause"); }, "p");
    const engine::Texture picture(2, 2);
    ios->SaveImageToAlbum(picture, Note("saved"), NoteText("not saved"));
    // RewardClose is missing from the log: a video that could not be started does not count as a
    // closed one.
    EXPECT_EQ(TakeLog(), "no reward; no pause; not saved: iOSUtil.SaveImageToAlbum.fail");
    // Without the host's identifier the SDK's own one is used, never an empty one.
    EXPECT_EQ(ios->GetUUID().size(), 32u);
}

TEST_F(KViOSTest, PictureSavedAnswersFromAnotherThreadOnTheMainThread)
{
    const engine::Texture picture(2, 2);
    // A default thread id equals no running thread, so the comparison below also fails if the
    // callback never ran.
    std::thread::id ranOn;
    ios->SaveImageToAlbum(picture, [&] { ranOn = std::this_thread::get_id(); log.push_back("saved"); }, NoteText("not saved"));
    std::thread host([] { kv_ios_send_message("iOSReceiverObj", "SaveImageToAlbumResult", "1"); });
    // Joining first means the message has surely been sent when the log is checked, so an empty
    // log shows queueing and not a slow thread.
    host.join();
    EXPECT_EQ(TakeLog(), "");
    Frame();
    EXPECT_EQ(TakeLog(), "saved");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ios->SaveImageToAlbum(picture, Note("saved"), NoteText("not saved"));
    // "1" meant saved; this text comes back to the caller as the reason for the failure.
    kv_ios_send_message("iOSReceiverObj", "SaveImageToAlbumResult", "denied by the player");
    Frame();
    EXPECT_EQ(TakeLog(), "not saved: denied by the player");
}

// Covers a request made before the host is ready, which waits, and requests made afterwards, which
// are answered inside the call.
TEST_F(KViOSTest, OnlineDataIsReadWhenTheHostSaysItIsReady)
{
    standin_set_text("kv_ios_get_online_data", R"({"archivesVersion":2,"gameConfig":{"isOpenPay":1}})");
    ios->GetOnLineData(Note("online"), NoteText("offline"));
    Frame();
    EXPECT_EQ(TakeLog(), ""); // the host has not said it is ready
    // Readiness is what releases the waiting request; the data itself was already there when the
    // request was made.
    kv_ios_send_message("iOSReceiverObj", "SDKInitComplete", "ok");
    Frame();
    EXPECT_EQ(TakeLog(), "online");
    ASSERT_TRUE(ios->GetLoginData().has_value());
    EXPECT_EQ(ios->GetLoginData()->archivesVersion, 2);
    EXPECT_TRUE(ios->IsOpenPay()); // isOpenPay 1 is open on iOS

    // Ready already: a later request is answered at once; no data is a failure.
    standin_set_text("kv_ios_get_online_data", "");
    ios->GetOnLineData(Note("online"), NoteText("offline"));
    EXPECT_EQ(TakeLog(), "offline:  iOSUtil.Instance.GetOnLineData fail");
    // Valid JSON, but an array where an object is needed. Only the start of the failure text is
    // checked, as the rest is detail.
    standin_set_text("kv_ios_get_online_data", "[1,2]");
    ios->GetOnLineData(Note("online"), NoteText("offline"));
    EXPECT_NE(TakeLog().find("offline: "), std::string::npos);
}

TEST_F(KViOSTest, OrdersAreCreatedOnTheServerButThePaymentHasNoWayYet)
{
    OrderServer server;
    // Must point at the local server before the first request is sent.
    KorvelFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
    KViOSConfig::AppId = "app-1";
    ios->CallPay(3, [this](const DataStruct::GoodsData&) { log.push_back("paid"); }, NoteText("pay fail"));
    // The failure arrives over HTTP, after the order has been created, and not inside CallPay.
    PumpUntil([this] { return !log.empty(); });
    EXPECT_EQ(TakeLog(), "pay fail: no pay way");
    {
        std::lock_guard lock(server.mutex);
        ASSERT_EQ(server.seen.size(), 1u);
        // The action id 3 is sent as the text "3", and the application id goes out under two
        // spellings.
        EXPECT_NE(server.seen[0].find(R"("appId":"app-1","appid":"app-1","actionId":"3","currency":"CNY")"),
                  std::string::npos)
            << server.seen[0];
    }

    // Code 200 without the order is no order: its text reaches the failure.
    server.createAnswer = R"({"code":200,"msg":"ok"})";
    bool created = false;
    // Calls CreateOrder directly, which leaves out the payment step and shows the failure text of
    // the creation alone.
    ios->CreateOrder(3, [&](const DataStruct::CreateOrderData&) { created = true; }, NoteText("no order"));
    PumpUntil([this] { return !log.empty(); });
    EXPECT_FALSE(created);
    EXPECT_EQ(TakeLog(), R"(no order: {"code":200,"msg":"ok"})");
}

// Reports one delivery that the server accepts and one that it refuses, with
// CanPayWhenCreateOrderFail on throughout, to show that this setting does not turn a refusal into
// a delivery.
TEST_F(KViOSTest, ADeliveryCountsOnlyWhenTheServerTookIt)
{
    OrderServer server;
    KorvelFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
    KViOSConfig::CanPayWhenCreateOrderFail = true; // once turned a failed report into a delivery
    DataStruct::GoodsData goods;
    goods.actionId = 3;
    goods.orderId = "O-9";
    ios->DeliverySuc(goods, [this](const DataStruct::GoodsData&) { log.push_back("delivered"); }, NoteText("not delivered"));
    PumpUntil([this] { return !log.empty(); });
    // The caller's callback runs before the DeliverySuc event.
    EXPECT_EQ(TakeLog(), "delivered; DeliverySuc");

    server.statusAnswer = R"({"code":500,"msg":"no such order"})";
    // The refusal travels with HTTP status 200, so the outcome must be decided by the code in the
    // body.
    ios->DeliverySuc(goods, [this](const DataStruct::GoodsData&) { log.push_back("delivered"); }, NoteText("not delivered"));
    PumpUntil([this] { return !log.empty(); });
    EXPECT_EQ(TakeLog(), R"(not delivered: {"code":500,"msg":"no such order"})");
}

// Follows one cached order from being offered to being reported, with an empty cache checked at
// both ends.
TEST_F(KViOSTest, ReplenishmentOffersTheCachedOrderAndForgetsItOnceReported)
{
    ios->CheckReplenishment([this](const DataStruct::GoodsData&) { log.push_back("found"); }, NoteText("none"));
    EXPECT_EQ(TakeLog(), "none: No need to make up the order");

    OrderServer server;
    KorvelFramework::FrameworkConfig::BaseUrl = server.BaseUrl();
    // The cache is a JSON array of orders, with the same fields as `data` in the server's create
    // answer.
    StoragerManager::Instance().SetString(KViOS::CACHE_ORDER_KEY, R"([{"price":6,"actionId":3,"orderId":"O-7"}])");
    DataStruct::GoodsData found;
    // The cache is read inside the call, so `found` can be checked on the next line without a
    // frame.
    ios->CheckReplenishment([&](const DataStruct::GoodsData& goods) { found = goods; }, NoteText("none"));
    EXPECT_EQ(found.orderId, "O-7");
    ios->ReplenishmentSuc(found, Note("reported"), NoteText("not reported"));
    PumpUntil([this] { return !log.empty(); });
    EXPECT_EQ(TakeLog(), "reported");
    // If the reported order were still cached, it would be offered again and its goods could be
    // granted twice.
    ios->CheckReplenishment([this](const DataStruct::GoodsData&) { log.push_back("found"); }, NoteText("none"));
    EXPECT_EQ(TakeLog(), "none: No need to make up the order");
}

} // namespace
} // namespace KorvelSDK
