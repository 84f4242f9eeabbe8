/*
 * Decides for each advertisement request whether it reaches the platform component, and reports
 * the outcome through the manager's requestMade. Banners and rewarded videos run their own chain
 * of checks, while the four interstitial calls share InterstitialGate. `_removedAd` is loaded by
 * ReadRemovedAd and set by RemoveAD, so the stored flag has to be read before the first request
 * for an earlier removal to count. Work that finishes later holds `alive` weakly and tests it
 * before touching the gate or its manager.
 */
#include "sdk/core/AdGate.h"

#include "framework/core/utility/Debug.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/core/AnswerOnce.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

namespace
{
constexpr float FAILED_VIDEO_TOAST = 1.6f;
} // namespace

void AdGate::Answer(const std::string& request, const std::string& result) { manager.requestMade.Invoke(request, result); }

// Only a stored 1 means removed; a missing key reads as 0 and leaves advertisements on.
void AdGate::ReadRemovedAd()
{
    StoragerManager& storage = StoragerManager::Instance();
    _removedAd = storage.GetInt(storage.kv_removedad, 0) == 1;
}

// A true result means the caller must stop. The outcome is already reported by then, but a
// caller's own failure callback is not run here, so ShowReward does that itself.
bool AdGate::RefusedForConsent(const std::string& name, const std::string& request)
{
    if (manager.IsConsentGiven())
        return false;
    Debug::LogSDK(name + " fail, no privacy consent yet");
    Answer(request, "refused: consent");
    return true;
}

void AdGate::ShowStartInterstitial()
{
    if (!manager._SDK || _removedAd || !manager.IsConsentGiven())
        return;
    const std::optional<GameConfig> config = manager._SDK->GetGameConfig();
    if (!config || !config->gameStartSpot)
        return;
    // The server keeps separate switches and delays for new and returning players. With newOpen 1,
    // newTime 30 and oldOpen 0, a new player gets the interstitial after a delay of 30 and a
    // returning one gets none.
    const bool fresh = manager.IsNewUserUUID();
    const int open = fresh ? config->gameStartSpot->newOpen : config->gameStartSpot->oldOpen;
    const int delay = fresh ? config->gameStartSpot->newTime : config->gameStartSpot->oldTime;
    if (open == 0)
        return;
    std::weak_ptr<bool> living = alive;
    KorvelFramework::RoutineManager::Instance().Delay(static_cast<float>(delay), [this, living] {
        // The conditions are tested again because they can change during the delay, for instance
        // when the player removes the ads. The expiry test has to stay first: the others read
        // members through `this`, which may be gone.
        if (living.expired() || !manager._SDK || _removedAd || !manager.IsConsentGiven())
            return;
        manager._SDK->ShowInters(nullptr, "");
        Answer("start_interstitial", "shown");
    });
}

// The checks run from the local switch to the platform's own, and the null test must precede
// IsOpenBanner. Each refusal names its reason in the answer.
void AdGate::ShowBanner(const KVRect& rect)
{
    if (!SDKConfig::EnableBanner)
    {
        Debug::LogSDK("ShowBanner fail, SDKConfig.EnableBanner = false");
        Answer("banner", "refused: EnableBanner");
        return;
    }
    if (!manager._SDK)
    {
        Debug::LogSDK("ShowBanner fail, " + std::string(KVSDKManager::NOT_INITIALIZED));
        Answer("banner", "refused: not initialized");
        return;
    }
    if (RefusedForConsent("ShowBanner", "banner"))
        return;
    if (!manager._SDK->IsOpenBanner())
    {
        Debug::LogSDK("ShowBanner fail, IsOpenBanner = false");
        Answer("banner", "refused: IsOpenBanner");
        return;
    }
    if (_removedAd)
    {
        Debug::LogSDK("ShowBanner fail, _removedAd = True");
        Answer("banner", "refused: _removedAd");
        return;
    }
    StoragerManager& storage = StoragerManager::Instance();
    // This count is stored and outlives the session, whereas `_showBanner` exists in memory only.
    // Both rise before the platform is called, so they count requests let through, not banners
    // seen.
    storage.SetInt(storage.bannerTime, storage.GetInt(storage.bannerTime, 0) + 1);
    ++_showBanner;
    manager._SDK->ShowBanner(rect);
    Answer("banner", "shown");
}

void AdGate::HideBanner()
{
    if (!SDKConfig::EnableBanner || !manager._SDK || !manager._SDK->IsOpenBanner())
        return;
    // Set to zero, not decremented: after three ShowBanner calls a single hide makes IsShowBanner
    // false.
    _showBanner = 0;
    manager._SDK->HideBanner();
}

void AdGate::ResetBanner()
{
    if (!SDKConfig::EnableBanner)
    {
        Debug::LogSDK("ResetBanner fail, SDKConfig.EnableBanner = false");
        return;
    }
    if (!manager._SDK || !manager._SDK->IsOpenBanner())
    {
        Debug::LogSDK("ResetBanner fail, IsOpenBanner = false");
        return;
    }
    _showBanner = 0;
    manager._SDK->ResetBanner();
}

// Returns true when the interstitial may go ahead. Otherwise it has already reported the refusal
// and run `cb` with false, so the caller just returns. The tests form one chain in which the null
// check guards the platform queries after it, and the first failing test names the reason.
bool AdGate::InterstitialGate(const std::string& name, const BoolCallback& cb, bool logRemoved)
{
    std::string gate;
    if (!SDKConfig::EnableInterAd)
    {
        Debug::LogSDK(name + " fail, SDKConfig.EnableInterAd = false");
        gate = "EnableInterAd";
    }
    else if (!manager._SDK)
    {
        Debug::LogSDK(name + " fail, " + KVSDKManager::NOT_INITIALIZED);
        gate = "not initialized";
    }
    else if (!manager.IsConsentGiven())
    {
        Debug::LogSDK(name + " fail, no privacy consent yet");
        gate = "consent";
    }
    else if (!manager._SDK->IsOpneInters())
    {
        Debug::LogSDK(name + " fail, IsOpneInters = false");
        gate = "IsOpneInters";
    }
    else if (name == "ShowInsterByOther" && !manager._SDK->IsOpneOtherInters())
    {
        Debug::LogSDK(name + " fail, IsOpneOtherInters = false");
        gate = "IsOpneOtherInters";
    }
    else if (_removedAd)
    {
        // `logRemoved` silences only the log line; the refusal is still reported and `cb` still
        // runs.
        if (logRemoved)
            Debug::LogSDK(name + " fail, _removedAd = True");
        gate = "_removedAd";
    }
    if (gate.empty())
        return true;
    Answer("interstitial", "refused: " + gate);
    // Every refusal answers the caller, so nobody waits for an interstitial that will never come.
    if (cb)
        cb(false);
    return false;
}

// Of the interstitial calls, this is the one that raises the stored intersTime counter.
void AdGate::ShowInters(BoolCallback cb, const std::string& scene)
{
    if (!InterstitialGate("ShowInters", cb, true))
        return;
    StoragerManager& storage = StoragerManager::Instance();
    storage.SetInt(storage.intersTime, storage.GetInt(storage.intersTime, 0) + 1);
    // `cb` may be moved here because the gate, which took it by reference, has finished with it.
    // The fresh flag belongs to this one request, so a repeated platform answer cannot run `cb`
    // twice.
    manager._SDK->ShowInters(AnswerOnce<bool>(std::make_shared<bool>(false), "ShowInters", std::move(cb)), scene);
    Answer("interstitial", "shown");
}

// Passes false for `logRemoved`, so pausing a game with ads removed adds nothing to the log.
void AdGate::ShowIntersByPause(int level, BoolCallback cb, const std::string& scene)
{
    if (!InterstitialGate("ShowIntersByPause", cb, false))
        return;
    manager._SDK->ShowIntersByPause(
        level, AnswerOnce<bool>(std::make_shared<bool>(false), "ShowIntersByPause", std::move(cb)), scene);
    Answer("interstitial", "shown");
}

void AdGate::ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene)
{
    if (!InterstitialGate("ShowIntersByFinish", cb, true))
        return;
    manager._SDK->ShowIntersByFinish(
        level, AnswerOnce<bool>(std::make_shared<bool>(false), "ShowIntersByFinish", std::move(cb)), scene);
    Answer("interstitial", "shown");
}

void AdGate::ShowInsterByOther(int level, BoolCallback cb, const std::string& scene)
{
    // The name is more than a log label: InterstitialGate compares it with this exact text to
    // apply the additional IsOpneOtherInters switch.
    if (!InterstitialGate("ShowInsterByOther", cb, true))
        return;
    manager._SDK->ShowInsterByOther(
        level, AnswerOnce<bool>(std::make_shared<bool>(false), "ShowInsterByOther", std::move(cb)), scene);
    Answer("interstitial", "shown");
}

void AdGate::ShowReward(const std::string& scene, Callback suc, Callback fail)
{
    // A free reward comes before the other checks, so it needs neither a platform component nor
    // consent. It leaves rewardTime alone, but still raises RewardClose.
    if (SDKConfig::FreeRewardInEffect() || (_removedAd && SDKConfig::CanFreeGetRewardRemoveAd))
    {
        if (suc)
            suc();
        SDKEvent::RewardClose.Invoke(true);
        Answer("reward", "ok");
        return;
    }
    if (!manager._SDK)
    {
        Debug::LogSDK("ShowReward fail, " + std::string(KVSDKManager::NOT_INITIALIZED));
        if (fail)
            fail();
        Answer("reward", "failed");
        return;
    }
    if (RefusedForConsent("ShowReward", "reward"))
    {
        if (fail)
            fail();
        return;
    }
    manager.Screens().ShowLoading(KVSDKManager::LOADING_TIMEOUT);
    StoragerManager& storage = StoragerManager::Instance();
    storage.SetInt(storage.rewardTime, storage.GetInt(storage.rewardTime, 0) + 1);
    manager.StartShowRewardAdTime = manager.Now();
    // One flag shared by both callbacks makes success and failure exclude each other: whichever
    // arrives first wins, and the later one is logged and dropped.
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    // Reported before the platform call, so that a platform answering within that call still
    // yields "shown" before "ok" or "failed".
    Answer("reward", "shown");
    manager._SDK->ShowReward(
        scene,
        AnswerOnce<>(answered, "ShowReward",
                     std::function<void()>([this, living, suc] {
                         // Only the work on the gate and manager depends on `living`; the caller's
                         // `suc` or `fail` runs even after the gate is gone.
                         if (!living.expired())
                         {
                             manager.Screens().HideLoading();
                             Answer("reward", "ok");
                         }
                         if (suc)
                             suc();
                     })),
        AnswerOnce<>(answered, "ShowReward", std::function<void()>([this, living, fail] {
                         if (!living.expired())
                         {
                             manager.Screens().Toast("视频播放失败", FAILED_VIDEO_TOAST);
                             manager.Screens().HideLoading();
                             Answer("reward", "failed");
                         }
                         if (fail)
                             fail();
                     })));
}

void AdGate::RemoveAD()
{
    // Set before the banner is hidden, so a ShowBanner call from here on is refused. An
    // interstitial still waiting in ShowStartInterstitial sees the flag too.
    _removedAd = true;
    StoragerManager::Instance().SetInt(StoragerManager::Instance().kv_removedad, 1);
    HideBanner();
}

} // namespace KorvelSDK
