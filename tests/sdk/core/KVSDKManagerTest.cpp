/*
 * Checks the manager's advertisement gates, payment rules and start-up chain by watching the
 * signals it raises. A case takes one of two routes: Platform() puts a recording platform straight
 * into the manager so that requests can be answered by hand, or the start-up chain runs, mostly
 * through StartChain() against the local server. The gate outcomes gather in answers and the
 * finished steps in chain, as plain text compared with the expected lists. Settings and
 * preferences are shared static state, so a case that restarts the manager in a loop must also
 * renew the subscriptions, screens and pointers tied to the old one.
 */
#include "sdk/core/KVSDKManager.h"

#include "engine/core/SceneObject.h"
#include "framework/core/FrameworkConfig.h"
#include "sdk/online/DataAnalytics.h"
#include "sdk/online/SubscribeManager.h"
#include "sdk/core/IsoTime.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "tests/sdk/RecordingSdk.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using sdktest::RecordingSdk;
using Clock = std::chrono::system_clock;

// The subscriptions are members because they have to outlive the helper that creates them; as
// locals of Platform() or StartChain() they would end before the case made its first request.
class KVSDKManagerTest : public sdktest::SdkFixture
{
protected:
    // The gates' tests: a recording platform in place, no start-up chain.
    RecordingSdk& Platform()
    {
        // Built on first use, so Configure() and the cases may call this in either order and get
        // the same component. A case that never calls it runs with no platform at all, which
        // RequestsBeforeThePlatformExistsFail relies on.
        if (!recording)
        {
            recording = engine::SceneObject::Create("KorvelSDK")->AddComponent<RecordingSdk>();
            recording->Init();
            Manager().SetSDK(recording);
            // Bound to the manager of this moment. Outcomes raised before the first Platform()
            // call are not recorded, and a replaced manager needs a new subscription.
            requests = engine::Subscription(Manager().requestMade, [this](const std::string& r, const std::string& o) {
                answers.push_back(r + " " + o);
            });
        }
        return *recording;
    }

    // The argument is the JSON text of the gameConfig object alone, for example {"ad_icon":1},
    // which is wrapped to {"gameConfig":{"ad_icon":1}}. A failed ASSERT leaves only this helper:
    // the case goes on with the login data it had before.
    void Configure(const std::string& config)
    {
        DataStruct::LoginData data;
        ASSERT_TRUE(DataStruct::ParseRecord(R"({"gameConfig":)" + config + "}", data).Ok());
        Platform().SetLoginData(data);
    }

    // A counter that was never written reads as 0, the same as one that was written as 0.
    int Counter(const std::string& key) { return StoragerManager::Instance().GetInt(key, 0); }

    // Starts the chain with the editor simulation against the stand-in server's login answer.
    void StartChain(const std::string& loginAnswer, int status = 200)
    {
        // As the deployment settings do before every start (a case's shutdown returned them to defaults).
        KorvelFramework::FrameworkConfig::BaseUrl = Server().Base();
        // Both answers have to be in place before Init(), which starts the requests. The status is
        // the HTTP one; a refusal by the server itself is put into the code field of the answer's
        // body.
        Server().Set("/mini/login/login", loginAnswer, status);
        Server().Set("/tool/time", R"({"code":200,"data":)" + std::to_string(NowMs()) + "}");
        // Subscribed before Init() because the first steps are reported while Init() is still
        // running and would be missed otherwise.
        steps = engine::Subscription(Manager().stepDone, [this](const std::string& step, bool ok) {
            chain.push_back(step + (ok ? "" : " failed"));
        });
        Manager().Init();
        Settle();
    }

    // Milliseconds since the system clock's epoch, so the server's time answer agrees with the
    // device at the start of the chain.
    static std::int64_t NowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    }

    // Not owned here. It has to be set back to null together with a manager shutdown, or
    // Platform() would return the old component and leave the new manager without one.
    RecordingSdk* recording = nullptr;
    // Request name and outcome joined by a space: "banner" with "refused: consent" becomes "banner
    // refused: consent".
    std::vector<std::string> answers;
    // Step names in the order they were reported, a failed one with the suffix " failed". Nothing
    // in StartChain() empties it, so a case that starts twice has to clear it itself.
    std::vector<std::string> chain;
    engine::Subscription requests;
    engine::Subscription steps;
};

// The order of the gates shows in the rows where two are closed at once. In the last row otherspot
// is 0 and ads are removed: the other interstitial names IsOpneOtherInters, so that gate comes
// before _removedAd, while ShowInters, which does not look at otherspot, names _removedAd.
TEST_F(KVSDKManagerTest, GatesOfEveryAdvertisementInTheirOrder)
{
    struct Case
    {
        bool enableBanner, enableInters;
        const char* config; // server switches; "" = no login data
        // The removed rows stand last. Nothing here takes a removal back, so each of them ends
        // with a full restart, while the rows before share one manager.
        bool removed;
        const char* banner;
        const char* other;
        const char* inters;
    };
    // The first row has no login data and everything is shown: a missing server configuration
    // leaves the server gates open rather than closed.
    const Case cases[] = {
        {true, true, "", false, "banner shown", "interstitial shown", "interstitial shown"},
        {false, false, "", false, "banner refused: EnableBanner", "interstitial refused: EnableInterAd",
         "interstitial refused: EnableInterAd"},
        {true, true, R"({"ad_offer":0,"ad_icon":0,"otherspot":1})", false, "banner refused: IsOpenBanner",
         "interstitial refused: IsOpneInters", "interstitial refused: IsOpneInters"},
        {true, true, R"({"ad_offer":1,"ad_icon":1,"otherspot":0})", false, "banner shown",
         "interstitial refused: IsOpneOtherInters", "interstitial shown"},
        {true, true, R"({"ad_offer":1,"ad_icon":1,"otherspot":1})", true, "banner refused: _removedAd",
         "interstitial refused: _removedAd", "interstitial refused: _removedAd"},
        {true, true, R"({"ad_offer":1,"ad_icon":1,"otherspot":0})", true, "banner refused: _removedAd",
         "interstitial refused: IsOpneOtherInters", "interstitial refused: _removedAd"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.config) + (c.removed ? " removed" : ""));
        SDKConfig::EnableBanner = c.enableBanner;
        SDKConfig::EnableInterAd = c.enableInters;
        if (*c.config)
            Configure(c.config);
        else
            Platform().SetLoginData(std::nullopt);
        if (c.removed)
            Manager().RemoveAD();
        // Cleared after the set-up, so that the comparison sees the outcomes of the three requests
        // below and nothing from the configuration or the removal.
        answers.clear();
        std::vector<bool> results;
        Manager().ShowBanner({});
        Manager().ShowInsterByOther(3, [&](bool shown) { results.push_back(shown); }, "");
        Manager().ShowInters([&](bool shown) { results.push_back(shown); }, "");
        EXPECT_EQ(answers, (std::vector<std::string>{c.banner, c.other, c.inters}));
        // Every refusal answers false at once; a forwarded request waits for the platform.
        std::vector<bool> refused;
        // The banner is left out because it takes no callback. In the fourth row only the other
        // interstitial is refused, so exactly one false is expected.
        for (const std::string& answer : {std::string(c.other), std::string(c.inters)})
            if (answer.find("refused") != std::string::npos)
                refused.push_back(false);
        EXPECT_EQ(results, refused);
        if (c.removed)
        {
            Manager().HideBanner(); // hiding still works with ads removed
            EXPECT_FALSE(Manager().IsShowBanner());
            KV::Shutdown(); // the next case starts with a fresh manager and store
            engine::Preferences::DeleteAll();
            // Without this Platform() would skip its set-up, and the next case would have neither
            // a platform nor a subscription.
            recording = nullptr;
            requests.Reset();
        }
    }
}

// Every advertisement entry (the four interstitials, the start-up one, banner and rewarded video) against
// every gate, with ads removed or not and the consent given or not: the first closed gate refuses (and
// answers false). Before the consent nothing is shown; with ads removed no interstitial (the start-up one
// included) and no banner is, while rewarded videos, which the player asks for, still play.
TEST_F(KVSDKManagerTest, EveryAdvertisementEntryAgainstEveryGate)
{
    struct Case
    {
        bool masterSwitch;
        int serverSwitch, otherSpot; // serverSwitch: ad_icon and ad_offer
        bool removed, consent;
        std::vector<std::string> expected; // ShowInters, ByPause, ByFinish, ByOther, banner, reward
        // True in just the rows with the consent given and ads not removed. EnableInterAd and the
        // server switches do not hold the start-up interstitial back: it is expected with
        // masterSwitch false and with serverSwitch 0 as well.
        bool startUp;
    };
    const std::string shown = "interstitial shown", removed = "interstitial refused: _removedAd",
                      master = "interstitial refused: EnableInterAd", server = "interstitial refused: IsOpneInters",
                      other = "interstitial refused: IsOpneOtherInters", consent = "interstitial refused: consent",
                      banner = "banner shown", bannerRemoved = "banner refused: _removedAd",
                      bannerServer = "banner refused: IsOpenBanner", bannerConsent = "banner refused: consent",
                      reward = "reward shown", rewardConsent = "reward refused: consent";
    // All sixteen combinations of four switch settings with removed and consent. Read together
    // they give the order for interstitials: EnableInterAd, consent, the server's switches,
    // _removedAd. For example, row {false, 1, 1, false, false} names the master switch although
    // the consent is missing too, and {true, 0, 1, true, true} names the server although ads are
    // removed. The banner follows consent, server, _removedAd; the reward looks at the consent
    // only.
    const Case cases[] = {
        {true, 1, 1, false, true, {shown, shown, shown, shown, banner, reward}, true},
        {true, 1, 1, true, true, {removed, removed, removed, removed, bannerRemoved, reward}, false},
        {true, 1, 1, false, false, {consent, consent, consent, consent, bannerConsent, rewardConsent}, false},
        {true, 1, 1, true, false, {consent, consent, consent, consent, bannerConsent, rewardConsent}, false},
        {false, 1, 1, false, true, {master, master, master, master, banner, reward}, true},
        {false, 1, 1, true, true, {master, master, master, master, bannerRemoved, reward}, false},
        {false, 1, 1, false, false, {master, master, master, master, bannerConsent, rewardConsent}, false},
        {false, 1, 1, true, false, {master, master, master, master, bannerConsent, rewardConsent}, false},
        {true, 0, 1, false, true, {server, server, server, server, bannerServer, reward}, true},
        {true, 0, 1, true, true, {server, server, server, server, bannerServer, reward}, false},
        {true, 0, 1, false, false, {consent, consent, consent, consent, bannerConsent, rewardConsent}, false},
        {true, 0, 1, true, false, {consent, consent, consent, consent, bannerConsent, rewardConsent}, false},
        {true, 1, 0, false, true, {shown, shown, shown, other, banner, reward}, true},
        {true, 1, 0, true, true, {removed, removed, removed, other, bannerRemoved, reward}, false},
        {true, 1, 0, false, false, {consent, consent, consent, consent, bannerConsent, rewardConsent}, false},
        {true, 1, 0, true, false, {consent, consent, consent, consent, bannerConsent, rewardConsent}, false},
    };
    // A stored id makes the player a returning one, for whom the oldOpen and oldTime values of
    // gameStartSpot apply.
    engine::Preferences::SetString("korvel_sdk_openid_uuid", "returning-device-0000000000000001");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.masterSwitch) + std::to_string(c.serverSwitch) + std::to_string(c.otherSpot) +
                     (c.removed ? " removed" : "") + (c.consent ? "" : " no consent"));
        SDKConfig::EnableInterAd = c.masterSwitch;
        // With IsPrivacy off the chain asks nothing and the consent counts as given, which the
        // assertion on IsConsentGiven() below confirms.
        KVEditorConfig::IsPrivacy = !c.consent; // the consent screen waits for an answer that never comes
        // Written to the store before the chain starts, as a purchase from an earlier session
        // would be, instead of calling RemoveAD().
        if (c.removed)
            StoragerManager::Instance().SetInt("kv_removedad", 1);
        std::vector<std::string> asked;
        int startUp = 0;
        // The start-up interstitial is raised by the chain and not by a call below, so its place
        // among the six requests is not fixed. It is counted apart to keep asked comparable with
        // the expected list, and the subscription precedes the start so that an early one is
        // counted too.
        engine::Subscription watch(Manager().requestMade, [&](const std::string& r, const std::string& o) {
            if (r == "start_interstitial")
                ++startUp;
            else
                asked.push_back(r + " " + o);
        });
        const std::string serverSwitch = std::to_string(c.serverSwitch);
        // Open for old and new players with a delay of 0, so the start-up interstitial is due
        // without a wait and a row that lacks it was really stopped by a gate.
        StartChain(R"({"code":200,"data":{"gameConfig":{"ad_icon":)" + serverSwitch + R"(,"ad_offer":)" + serverSwitch +
                   R"(,"otherspot":)" + std::to_string(c.otherSpot) +
                   R"(,"gameStartSpot":{"oldOpen":1,"oldTime":0,"newOpen":1,"newTime":0}}}})");
        // Without the consent the chain halts at the privacy screen, so InitComplete would never
        // arrive; those rows wait for the Consent phase instead.
        ASSERT_TRUE(RunUntil([&] {
            return c.consent ? !chain.empty() && chain.back() == "InitComplete"
                             : Manager().GetStartupPhase() == KVSDKManager::StartupPhase::Consent;
        }));
        // The next row waits for chain.back() to be InitComplete. A leftover entry from this row
        // would satisfy that at once, before the new chain has finished.
        chain.clear();
        ASSERT_EQ(Manager().IsRemoveAd(), c.removed);
        ASSERT_EQ(Manager().IsConsentGiven(), c.consent);
        std::vector<bool> results;
        const auto cb = [&](bool ok) { results.push_back(ok); };
        Manager().ShowInters(cb, "");
        Manager().ShowIntersByPause(2, cb, "");
        Manager().ShowIntersByFinish(2, cb, "");
        Manager().ShowInsterByOther(2, cb, "");
        Manager().ShowBanner({});
        Manager().ShowReward([&] { results.push_back(true); }, [&] { results.push_back(false); });
        // Gives the start-up interstitial time to appear, and in the rows that forbid it time to
        // appear wrongly.
        RunFor(1.0);
        EXPECT_EQ(asked, c.expected);
        EXPECT_EQ(startUp, c.startUp ? 1 : 0);
        // Refusals answer false at once; shown ones wait for the developer's alert. The banner has no answer.
        const auto refusals = std::count_if(c.expected.begin(), c.expected.end(), [](const std::string& a) {
            return a.find("refused") != std::string::npos && a.rfind("banner", 0) != 0;
        });
        EXPECT_EQ(results, std::vector<bool>(static_cast<std::size_t>(refusals), false));
        // Both are bound to signals of the manager about to be shut down, so they are released
        // first.
        watch.Reset();
        steps.Reset();
        KV::Shutdown(); // the next case starts with a fresh manager, platform and store
        KorvelFramework::GI::Shutdown();
        engine::SceneObject::Destroy(engine::SceneObject::Find("KorvelSDK"));
        Frames(1);
        engine::Preferences::DeleteAll();
        // DeleteAll() has just removed the id as well, and the next row needs the returning player
        // again.
        engine::Preferences::SetString("korvel_sdk_openid_uuid", "returning-device-0000000000000001");
        auto stand = std::make_unique<sdktest::StandInScreens>();
        // The plain pointer is taken before the move. Ownership goes to the new manager, and the
        // case goes on using screens to look inside.
        screens = stand.get();
        Manager().SetScreens(std::move(stand));
    }
}

// Compares the stored counters with the calls that reached the platform. The third banner is
// refused by its switch, so it shows up neither in the counter nor in sdk.calls.
TEST_F(KVSDKManagerTest, CountersGrowOnlyForWhatPassed)
{
    RecordingSdk& sdk = Platform();
    Manager().ShowBanner({});
    Manager().ShowBanner({});
    EXPECT_TRUE(Manager().IsShowBanner());
    Manager().ShowInters(nullptr, "");
    Manager().ShowIntersByPause(2, nullptr, "");
    Manager().ShowIntersByFinish(2, nullptr, "");
    Manager().ShowReward(nullptr, nullptr);
    EXPECT_EQ(Counter("kv_show_banner_times"), 2);
    // Three interstitials went to the platform, yet the counter is 1: the pause and finish
    // variants are forwarded without being counted.
    EXPECT_EQ(Counter("kv_show_inters_times"), 1);
    EXPECT_EQ(Counter("kv_show_reward_times"), 1);
    // Resetting is forwarded to the platform and clears the shown state, but the banner counter
    // keeps its value.
    Manager().ResetBanner();
    EXPECT_FALSE(Manager().IsShowBanner());
    SDKConfig::EnableBanner = false;
    Manager().ShowBanner({});
    EXPECT_EQ(Counter("kv_show_banner_times"), 2);
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"banner", "banner", "inters", "pause", "finish", "reward", "reset"}));
    // The facade does not apply the server's spacing rules.
    Configure(R"({"ad_icon":1,"ad_interval":{"interval":100}})");
    Manager().ShowInters(nullptr, "");
    Manager().ShowInters(nullptr, "");
    // The 1 from above plus both calls just made, back to back in spite of the interval of 100.
    EXPECT_EQ(Counter("kv_show_inters_times"), 3);
}

// The manager hands its callbacks to the platform through RewardAdSuc and RewardAdFail; calling
// these by hand plays the part of the video's end.
TEST_F(KVSDKManagerTest, RewardedVideoAnswersOnceWithLoadingAndFailureToast)
{
    RecordingSdk& sdk = Platform();
    int granted = 0, failed = 0;
    std::vector<bool> closes;
    engine::Subscription watch(SDKEvent::RewardClose, [&](bool ok) { closes.push_back(ok); });
    Manager().ShowReward([&] { ++granted; }, [&] { ++failed; });
    EXPECT_EQ(screens->loadingShown, 1);
    // Copies, so that both can be called repeatedly whatever the first answer does to the
    // platform's own members.
    KVSDKBase::Callback suc = sdk.RewardAdSuc, fail = sdk.RewardAdFail;
    suc();
    suc();  // a second answer of the platform is ignored
    fail(); // so is a failure after the success
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(failed, 0);
    // Three answers, one hide: the guard against repeated answers covers the loading screen as
    // well as the caller's callbacks.
    EXPECT_EQ(screens->loadingHidden, 1);

    Manager().ShowReward("scene", [&] { ++granted; }, [&] { ++failed; });
    sdk.RewardAdFail();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(screens->Kinds().back(), "toast:视频播放失败");
    EXPECT_EQ(answers, (std::vector<std::string>{"reward shown", "reward ok", "reward shown", "reward failed"}));

    // Free rewards: at once, no loading, no counter, RewardClose(true).
    const int shown = screens->loadingShown;
    SDKConfig::DevelopmentSwitchesAllowed = true; // as in a debug build
    SDKConfig::IsFreeReward = true;
    Manager().ShowReward([&] { ++granted; }, nullptr);
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(screens->loadingShown, shown);
    // Still the two videos that went to the platform; the free one is not counted.
    EXPECT_EQ(Counter("kv_show_reward_times"), 2);
    // Only the free reward has raised the event. The two videos answered through the platform's
    // callbacks left no entry.
    EXPECT_EQ(closes, (std::vector<bool>{true}));
    SDKConfig::IsFreeReward = false;

    // Removed ads give free rewards only when the configuration says so.
    Manager().RemoveAD();
    // With ads removed but no permission for free rewards the request goes the normal way to the
    // platform. Nobody answers it here, so granted stays at 2.
    Manager().ShowReward([&] { ++granted; }, nullptr);
    EXPECT_EQ(granted, 2);
    SDKConfig::CanFreeGetRewardRemoveAd = true;
    Manager().ShowReward([&] { ++granted; }, nullptr);
    EXPECT_EQ(granted, 3);
}

// Platform() is deliberately not called. Requests with a callback have to answer with a failure
// immediately, so a caller is not left waiting for a platform that is not there.
TEST_F(KVSDKManagerTest, RequestsBeforeThePlatformExistsFail)
{
    int failed = 0;
    std::vector<std::string> reasons;
    std::vector<bool> inters;
    Manager().ShowReward(nullptr, [&] { ++failed; });
    Manager().ShowInsterByOther(1, [&](bool shown) { inters.push_back(shown); }, "");
    Manager().CallPay(5, nullptr, [&](const std::string& reason) { reasons.push_back(reason); });
    Manager().CheckReplenishment(nullptr, [&](const std::string& reason) { reasons.push_back(reason); });
    // Has no callback to check: the call only has to return without a platform.
    Manager().ShowBanner({});
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(inters, (std::vector<bool>{false}));
    EXPECT_EQ(reasons, (std::vector<std::string>{"SDK is not initialized", "SDK is not initialized"}));
    Manager().SaveImageToAlbum(nullptr, nullptr, [&](const std::string& reason) { reasons.push_back(reason); });
    // The texture is checked before the platform: with both missing, the reason names the texture
    // and not the SDK.
    EXPECT_EQ(reasons.back(), "texture is null");
}

// A payment stays open from CallPay() through the platform's answer until the delivery is
// reported, and anything started in between is refused with IsPaying without reaching the
// platform. One pair of callbacks serves payments, deliveries and replenishments, so the entries
// in got are told apart by their position only.
TEST_F(KVSDKManagerTest, PaymentsAreSerialisedUntilTheDeliveryIsReportedOrAReplenishmentAnswers)
{
    RecordingSdk& sdk = Platform();
    std::vector<std::string> got;
    const auto suc = [&](const DataStruct::GoodsData& goods) { got.push_back("paid " + std::to_string(goods.actionId)); };
    const auto fail = [&](const std::string& reason) { got.push_back("fail " + reason); };
    Manager().CallPay(1, suc, fail);
    Manager().CallPay(2, suc, fail);          // the first is open
    Manager().CheckReplenishment(suc, fail);  // the platform has not answered the payment yet
    DataStruct::GoodsData goods;
    goods.actionId = 1;
    sdk.paySuc(goods);
    sdk.payFail("late"); // after the success: ignored
    Manager().CallPay(3, suc, fail); // paid but not delivered: still open
    Manager().DeliverySuc(goods, suc, fail);
    // Adds the second "paid 1": the first came from the payment, this one from the delivery
    // report. Only now is the payment closed.
    sdk.deliverSuc(goods);
    EXPECT_FALSE(Manager().IsPaying());

    // A failed delivery report leaves the payment open until a replenishment check answers.
    Manager().CallPay(1, suc, fail);
    sdk.paySuc(goods);
    Manager().DeliverySuc(goods, suc, fail);
    sdk.deliverFail("no network");
    EXPECT_TRUE(Manager().IsPaying());
    Manager().CallPay(4, suc, fail);
    // The same call was refused further up with a payment open. Here the platform has already
    // answered that payment and its delivery has failed, so the check is let through.
    Manager().CheckReplenishment(suc, fail);  // the recovery is asked for
    Manager().CheckReplenishment(suc, fail);  // not twice at once
    Manager().CallPay(5, suc, fail);          // the check is open
    sdk.replenishSuc(goods);
    EXPECT_FALSE(Manager().IsPaying());
    Manager().CheckReplenishment(suc, fail);
    // A check that finds nothing closes as well, which is why payment 6 reaches the platform next.
    sdk.replenishFail("none");
    Manager().CallPay(6, suc, fail);
    sdk.payFail("cancelled");
    EXPECT_FALSE(Manager().IsPaying());
    // The platform's own switch refuses before forwarding: the reason is reported, but no "pay 7"
    // appears in sdk.calls.
    sdk.payOpen = false;
    Manager().CallPay(7, suc, fail);
    EXPECT_EQ(got, (std::vector<std::string>{"fail IsPaying", "fail IsPaying", "paid 1", "fail IsPaying", "paid 1",
                                             "paid 1", "fail no network", "fail IsPaying", "fail IsPaying",
                                             "fail IsPaying", "paid 1", "fail none", "fail cancelled",
                                             "fail IsOpenPay = false"}));
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"pay 1", "deliver 1", "pay 1", "deliver 1", "replenish",
                                                   "replenish", "pay 6"}));
}

// The free path skips the platform for the payment and the delivery alike, yet still raises both
// events, so listeners see the same sequence as for a real purchase. Null callbacks are accepted.
TEST_F(KVSDKManagerTest, FreePaymentsAnswerAtOnceWithTheActionIdOnly)
{
    RecordingSdk& sdk = Platform();
    SDKConfig::DevelopmentSwitchesAllowed = true; // as in a debug build
    SDKConfig::IsFreePay = true;
    std::vector<int> paid, delivered;
    engine::Subscription paySuc(SDKEvent::PaySuc, [&](const DataStruct::GoodsData& g) { paid.push_back(g.actionId); });
    engine::Subscription deliverySuc(SDKEvent::DeliverySuc,
                                     [&](const DataStruct::GoodsData& g) { delivered.push_back(g.actionId); });
    DataStruct::GoodsData got;
    Manager().CallPay(8, [&](const DataStruct::GoodsData& g) { got = g; }, nullptr);
    Manager().DeliverySuc(got, nullptr, nullptr);
    EXPECT_EQ(got.actionId, 8);
    EXPECT_TRUE(got.orderId.empty());
    EXPECT_EQ(paid, (std::vector<int>{8}));
    EXPECT_EQ(delivered, (std::vector<int>{8}));
    EXPECT_TRUE(sdk.calls.empty());

    // A release build ignores the switch unless the deployment settings turned it on.
    SDKConfig::DevelopmentSwitchesAllowed = false;
    Manager().CallPay(9, nullptr, nullptr);
    // IsFreePay is still true at this point; without DevelopmentSwitchesAllowed it has no effect
    // and the payment goes to the platform.
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"pay 9"}));
}

// Runs the whole chain with a successful login, then starts it again on the same manager to show
// that the later steps are not repeated and InitComplete is not raised twice.
TEST_F(KVSDKManagerTest, ChainWithOnlineDataEndsInInitComplete)
{
    int complete = 0;
    engine::Subscription done(SDKEvent::InitComplete, [&] { ++complete; });
    StartChain(R"({"code":200,"data":{"gameConfig":{"isbn":"ISBN 1","isprotocol":1}}})");
    EXPECT_EQ(chain, (std::vector<std::string>{"GameLoader", "LaunchTimes", "Platform", "OnlineData", "InitComplete"}));
    EXPECT_EQ(complete, 1);
    ASSERT_NE(KV::SDK(), nullptr);
    EXPECT_EQ(KV::SDK()->GetGameConfig()->isbn, "ISBN 1");
    EXPECT_NE(engine::SceneObject::Find("GameLoader"), nullptr);
    EXPECT_EQ(Counter("kv_login_times"), 1);

    // A second start (another InitKV, a reload) renews the launch times only.
    chain.clear();
    // Emptied first, so that a value found afterwards can only have been written by the second
    // Init().
    engine::Preferences::SetString("LastLaunchGameTime", "");
    Manager().Init();
    // Read straight after Init() with no Settle() between: these two steps are reported within the
    // call.
    EXPECT_EQ(chain, (std::vector<std::string>{"GameLoader", "LaunchTimes"}));
    EXPECT_FALSE(engine::Preferences::GetString("LastLaunchGameTime").empty());
    EXPECT_EQ(complete, 1);
}

// The OnlineData step is still reported as done, so the chain alone looks the same as with a
// login. The difference shows in the server's list of requests.
TEST_F(KVSDKManagerTest, ChainWithoutOnlineDataAsksNothing)
{
    KVEditorConfig::NeedOnlineData = false;
    int complete = 0;
    engine::Subscription done(SDKEvent::InitComplete, [&] { ++complete; });
    StartChain(R"({"code":200,"data":{}})");
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(server->RequestsTo("/mini/login/login").empty());
    EXPECT_EQ(chain, (std::vector<std::string>{"GameLoader", "LaunchTimes", "Platform", "OnlineData", "InitComplete"}));
}

// The refusal is in the body, while the HTTP status stays 200. With IsEnterGameNoData off it ends
// the chain, and a start that stops here is not counted as a login.
TEST_F(KVSDKManagerTest, ChainWithoutTheDataItRequiresStops)
{
    KVEditorConfig::IsEnterGameNoData = false;
    int complete = 0;
    std::vector<std::string> failures;
    engine::Subscription done(SDKEvent::InitComplete, [&] { ++complete; });
    engine::Subscription failed(SDKEvent::GetOnlineDataFail, [&](const std::string& m) { failures.push_back(m); });
    StartChain(R"({"code":503,"msg":"maintenance"})");
    EXPECT_EQ(chain.back(), "OnlineData failed");
    EXPECT_EQ(complete, 0);
    // Listeners receive the server's answer as it came, not just its msg field.
    EXPECT_EQ(failures, (std::vector<std::string>{R"({"code":503,"msg":"maintenance"})"}));
    EXPECT_EQ(Counter("kv_login_times"), 0);
}

// Calls Init() directly because StartChain() would set the server's address. InitComplete still
// comes, but the platform has no game configuration then, so callers have to check GetGameConfig()
// before using it.
TEST_F(KVSDKManagerTest, ChainWithoutAServerEntersTheGameWhenAllowed)
{
    int complete = 0;
    engine::Subscription done(SDKEvent::InitComplete, [&] { ++complete; });
    Manager().Init(); // no server address: the login fails at once
    Settle();
    EXPECT_EQ(complete, 1);
    EXPECT_FALSE(KV::SDK()->GetGameConfig());
}

// Steps through the screens one answer at a time, since each screen holds the chain until it is
// answered. Two privacy dialogs are shown, but Privacy is reported as a single step, after the
// confirmation.
TEST_F(KVSDKManagerTest, ChainAsksPrivacyThenRealNameThenArchive)
{
    KVEditorConfig::IsPrivacy = true;
    KVEditorConfig::IsArchive = true;
    int complete = 0;
    engine::Subscription done(SDKEvent::InitComplete, [&] { ++complete; });
    // isVerified in the server's configuration is what brings the real-name screen into the chain.
    StartChain(R"({"code":200,"data":{"gameConfig":{"isVerified":true}}})");
    ASSERT_EQ(screens->Kinds(), (std::vector<std::string>{"dialog:SDKWidgets/Privacy/PrivacyPPanel"}));
    screens->Answer(2); // closed without agreeing: the confirmation comes
    ASSERT_EQ(screens->Kinds().back(), "dialog:SDKWidgets/Privacy/PrivacyConfirmPPanel");
    screens->Answer(KVScreens::RESULT_OK);
    ASSERT_EQ(screens->Kinds().back(), "dialog:SDKWidgets/RealName/RealNamePPanel");
    EXPECT_EQ(complete, 0);
    screens->Answer(0); // whatever the panel answers, the chain goes on
    EXPECT_EQ(chain, (std::vector<std::string>{"GameLoader", "LaunchTimes", "Platform", "OnlineData", "Privacy",
                                               "RealName", "Archive", "InitComplete"}));
    EXPECT_EQ(complete, 1);
}

// Stops the chain at the privacy screen, tries advertisements, analytics and subscriptions there,
// then agrees and checks what is let through.
TEST_F(KVSDKManagerTest, NothingIsAdvertisedOrReportedBeforeTheConsent)
{
    KVEditorConfig::IsPrivacy = true;
    // The platform here is the one the chain creates, so the requests are watched directly and not
    // through Platform(), which would install the recording one.
    engine::Subscription made(Manager().requestMade, [this](const std::string& r, const std::string& o) {
        answers.push_back(r + " " + o);
    });
    StartChain(R"({"code":200,"data":{"gameConfig":{"korvel_reportFlag":1,"ad_offer":1}}})");
    ASSERT_EQ(Manager().GetStartupPhase(), KVSDKManager::StartupPhase::Consent);
    EXPECT_TRUE(Manager().IsAtComplianceScreen());
    EXPECT_FALSE(Manager().IsPastCompliance());
    EXPECT_FALSE(Manager().IsConsentGiven());
    Manager().ShowBanner({});
    bool refused = false;
    // refused starts as false and is set only by the callback, so it also proves that an answer
    // came.
    Manager().ShowInsterByOther(1, [&](bool shown) { refused = !shown; }, "");
    bool failed = false;
    Manager().ShowReward([] {}, [&] { failed = true; });
    DataAnalytics::Instance().SendEvent("start", nlohmann::ordered_json::object());
    DataAnalytics::Instance().CustomEvent("code", "name", "", "", "");
    SubscribeManager::Instance().Cancel("template");
    // Gives a request that was sent wrongly the time to reach the server before its lists are
    // checked.
    Settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"banner refused: consent", "interstitial refused: consent",
                                                 "reward refused: consent"}));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(failed);
    for (const char* path : {"/app/events/batchOutputConsumeRecord", "/app/events/customEventsPro",
                             "/mini/subscribe/cancelSubscribe"})
        EXPECT_TRUE(Server().RequestsTo(path).empty()) << path << " was sent before the consent";

    // Given: the queued event leaves, and advertisements pass the consent gate.
    int given = 0;
    engine::Subscription consented(Manager().consentGiven, [&] { ++given; });
    screens->Answer(KVScreens::RESULT_OK);
    Settle();
    EXPECT_EQ(given, 1);
    EXPECT_TRUE(Manager().IsConsentGiven());
    EXPECT_TRUE(Manager().IsPastCompliance());
    // Exactly one request: the event was held back during the wait, neither dropped nor sent
    // twice.
    EXPECT_EQ(Server().RequestsTo("/app/events/batchOutputConsumeRecord").size(), 1u);
    Manager().ShowBanner({});
    EXPECT_EQ(answers.back(), "banner shown");
}

// A wide reference resolution such as 1920 x 1080 gives the panel name the ending LSPanel, a tall
// one such as 720 x 1280 gives PPanel. A path set in the configuration is used as it is, without
// either ending.
TEST_F(KVSDKManagerTest, ComplianceScreensFollowTheReferenceOrientation)
{
    Manager().SetScreens(nullptr); // the framework's screens, which read the setting
    screens = nullptr;
    KorvelFramework::FrameworkConfig::ReferenceResolution = {1920.0f, 1080.0f};
    EXPECT_EQ(KVSDKManager::CompliancePath("", "Privacy", "Privacy"), "SDKWidgets/Privacy/PrivacyLSPanel");
    KorvelFramework::FrameworkConfig::ReferenceResolution = {720.0f, 1280.0f};
    EXPECT_EQ(KVSDKManager::CompliancePath("", "RealName", "RealName"), "SDKWidgets/RealName/RealNamePPanel");
    EXPECT_EQ(KVSDKManager::CompliancePath("Custom/Panel", "Privacy", "Privacy"), "Custom/Panel");
}

// It takes two refusals to stop the chain: the first closes the privacy panel and brings the
// confirmation, the second closes that one. InitComplete is then not raised.
TEST_F(KVSDKManagerTest, RefusedPrivacyStopsTheChain)
{
    KVEditorConfig::IsPrivacy = true;
    SDKConfig::PrivacyPanel = "Custom/Privacy";
    int complete = 0;
    engine::Subscription done(SDKEvent::InitComplete, [&] { ++complete; });
    StartChain(R"({"code":200,"data":{}})");
    ASSERT_EQ(screens->Kinds().front(), "dialog:Custom/Privacy");
    screens->Answer(2);
    screens->Answer(2);
    EXPECT_EQ(chain.back(), "Privacy failed");
    EXPECT_EQ(complete, 0);
}

TEST_F(KVSDKManagerTest, LoginCountersCountStartsAndDays)
{
    Clock::time_point today = *IsoTime::Parse("2026-03-01T10:00:00");
    // The lambda captures today by reference, so adding hours to it below moves the device's
    // clock.
    KorvelFramework::Utility::WallClock::SetDeviceTime([&] { return today; });
    // Imitates a new launch of the game: the manager, screens and platform object are replaced,
    // but the preferences stay, so the counters carry over from one start to the next. Returns the
    // login count and the count of days.
    const auto start = [&] {
        KV::Shutdown();
        SDKConfig::UseServerTime = false; // after the shutdown, which returned it to its default
        auto stand = std::make_unique<sdktest::StandInScreens>();
        screens = stand.get();
        Manager().SetScreens(std::move(stand));
        for (engine::SceneObject* sdk = engine::SceneObject::Find("KorvelSDK"); sdk;
             sdk = engine::SceneObject::Find("KorvelSDK"))
        {
            // Renamed before being destroyed, so that the Find() of the next round does not return
            // the same object while it still waits for its removal.
            sdk->SetName("gone");
            engine::SceneObject::Destroy(sdk);
        }
        Frames(1);
        Manager().Init();
        Settle();
        return std::make_pair(Counter("kv_login_times"), Counter("kv_login_days"));
    };
    EXPECT_EQ(start(), std::make_pair(1, 1));
    EXPECT_EQ(StoragerManager::Instance().GetString("kv_cur_login_date", ""), "2026-03-01");
    today += std::chrono::hours(3);
    // 13:00 on the same day: one more login, no new day. The next step of 24 hours leads to 13:00
    // on 2 March and raises both.
    EXPECT_EQ(start(), std::make_pair(2, 1));
    today += std::chrono::hours(24);
    EXPECT_EQ(start(), std::make_pair(3, 2));
    EXPECT_EQ(StoragerManager::Instance().GetString("kv_cur_login_date", ""), "2026-03-02");
    // The first launch is kept as ISO 8601 text, read back the same in any locale.
    EXPECT_EQ(engine::Preferences::GetString("FirstLaunchGameTime").substr(0, 19), "2026-03-01T10:00:00");
    // 3 hours plus 24 hours since the first start. The two later starts have not overwritten the
    // first launch time.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(Manager().GetTimeFromFirstLaunchToNow()).count(), 27);
    engine::Preferences::SetString("FirstLaunchGameTime", "03/01/2026 10:00:00 AM");
    EXPECT_EQ(Manager().GetTimeFromFirstLaunchToNow(), Clock::duration::zero()); // unreadable: now
}

// Only the returning player's rule is open (oldOpen 1, newOpen 0), so the appearance also proves
// that the stored id was recognised. With oldTime 5 nothing may come by 4.8 seconds, and it has to
// be there by 5.2.
TEST_F(KVSDKManagerTest, StartUpInterstitialFollowsTheServersRule)
{
    engine::Preferences::SetString("korvel_sdk_openid_uuid", "returning-device-0000000000000001");
    StartChain(R"({"code":200,"data":{"gameConfig":{"gameStartSpot":{"oldOpen":1,"oldTime":5,"newOpen":0}}}})");
    std::vector<std::string> asked;
    engine::Subscription watch(Manager().requestMade,
                               [&](const std::string& r, const std::string& o) { asked.push_back(r + " " + o); });
    RunFor(4.8);
    EXPECT_TRUE(asked.empty());
    RunFor(0.4);
    EXPECT_EQ(asked, (std::vector<std::string>{"start_interstitial shown"}));
    EXPECT_EQ(screens->Kinds().back(), "ok:show inters ad");
    // Longer than another full delay of 5 seconds, so a timer that repeated would show a second
    // one.
    RunFor(6.0);
    EXPECT_EQ(asked.size(), 1u);
}

// The delay is 1 second and the case waits 2, so the interstitial would be due. The empty screen
// list shows that not even its dialog was opened.
TEST_F(KVSDKManagerTest, StartUpInterstitialRespectsRemovedAds)
{
    engine::Preferences::SetString("korvel_sdk_openid_uuid", "returning-device-0000000000000001");
    StoragerManager::Instance().SetInt("kv_removedad", 1);
    StartChain(R"({"code":200,"data":{"gameConfig":{"gameStartSpot":{"oldOpen":1,"oldTime":1}}}})");
    EXPECT_TRUE(Manager().IsRemoveAd());
    RunFor(2.0);
    EXPECT_TRUE(screens->Kinds().empty());
}

// With no build parameter present, IsLog() and IsAbroad() answer from SDKConfig; both are set
// explicitly so the result does not rest on defaults. The level starts at 1 until SetLevel() is
// called.
TEST_F(KVSDKManagerTest, BuildParametersFallBackToTheSettings)
{
    SDKConfig::IsLog = false;
    SDKConfig::IsAbroad = true;
    EXPECT_FALSE(Manager().GetBuildParameter());
    EXPECT_FALSE(Manager().IsLog());
    EXPECT_TRUE(Manager().IsAbroad());
    EXPECT_EQ(Manager().GetCurLevel(), 1);
    Manager().SetLevel(4, "boss");
    EXPECT_EQ(Manager().GetCurLevel(), 4);
    EXPECT_EQ(Manager().GetLevelModel(), "boss");
    // Without a platform the two questions answer differently: by its id the user counts as new,
    // while IsNewUser() says no.
    EXPECT_TRUE(Manager().IsNewUserUUID()); // no platform component
    EXPECT_FALSE(Manager().IsNewUser());
}
} // namespace
} // namespace KorvelSDK
