#pragma once

#include <memory>
#include <string>

#include "sdk/core/KVRect.h"
#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

class KVSDKManager;

/// The SDK's advertisement gate: lets a banner, interstitial or rewarded video through to the platform
/// component only when the SDK's switches, the privacy consent, the server's switches and the
/// removed-ads flag allow it, counts what it lets through, turns rewarded videos into free rewards when
/// the settings say so, and runs the interstitial shown shortly after start-up. KVSDKManager forwards
/// its advertisement operations here; every request's outcome goes out through its requestMade.
class AdGate
{
public:
    using Callback = KVSDKBase::Callback;
    using BoolCallback = KVSDKBase::BoolCallback;

    explicit AdGate(KVSDKManager& manager) : manager(manager) {}
    AdGate(const AdGate&) = delete;
    AdGate& operator=(const AdGate&) = delete;

    void ShowBanner(const KVRect& rect);
    void HideBanner();
    void ResetBanner();
    bool IsShowBanner() const { return _showBanner > 0; }
    void ShowInters(BoolCallback cb, const std::string& scene);
    void ShowIntersByPause(int level, BoolCallback cb, const std::string& scene);
    void ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene);
    void ShowInsterByOther(int level, BoolCallback cb, const std::string& scene);
    void ShowReward(const std::string& scene, Callback suc, Callback fail);
    void RemoveAD();
    bool IsRemoveAd() const { return _removedAd; }

    /// Reads the stored removed-ads flag ("kv_removedad"), as every start-up does.
    void ReadRemovedAd();
    /// The interstitial of the server's gameStartSpot rule, asked of the platform directly after its
    /// delay unless the ads were removed or the consent is still pending; the switches and counters of
    /// the other gates do not apply to it.
    void ShowStartInterstitial();

private:
    void Answer(const std::string& request, const std::string& result);
    /// True (and the refusal logged and answered) while the consent is pending.
    bool RefusedForConsent(const std::string& name, const std::string& request);
    bool InterstitialGate(const std::string& name, const BoolCallback& cb, bool logRemoved);

    KVSDKManager& manager;
    int _showBanner = 0;
    bool _removedAd = false;
    /// Pending answers hold this weakly and are dropped once the gate (with its manager) is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace KorvelSDK
