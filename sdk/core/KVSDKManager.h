#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "sdk/core/AdGate.h"
#include "sdk/core/DataStruct.h"
#include "sdk/core/KVFileBase.h"
#include "sdk/core/KVRect.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/core/KVScreens.h"
#include "sdk/core/PaymentGuard.h"
#include "sdk/core/StartupChain.h"

namespace engine
{
class SceneObject;
class Texture;
} // namespace engine

namespace KorvelSDK
{

/// The game's door to the SDK. Runs the start-up chain (clock, launch times, platform component,
/// online data, privacy, real name, archive, login counters, start-up interstitial: StartupChain),
/// gates every advertisement by the SDK's switches, the server's switches and the removed-ads flag
/// before the platform component sees it (AdGate), and guards payments with a paying flag and the
/// loading overlay (PaymentGuard); its own are the compliance dialogs, the clock, the build parameters,
/// the level record and the new-user tests.
///
/// Main thread only; every callback runs on the main thread, at once or on a later frame, and at
/// most once. Requests made before the platform component exists fail: payments with "SDK is not
/// initialized", rewarded videos through `fail`, interstitials through `cb(false)`.
class KVSDKManager
{
public:
    using Callback = KVSDKBase::Callback;
    using BoolCallback = KVSDKBase::BoolCallback;
    using TextCallback = KVSDKBase::TextCallback;
    using GoodsCallback = KVSDKBase::GoodsCallback;
    using Clock = std::chrono::system_clock;

    /// What a request made before the platform component exists answers.
    static constexpr const char* NOT_INITIALIZED = "SDK is not initialized";
    /// Seconds the loading overlay of a rewarded video or a payment waits at most.
    static constexpr float LOADING_TIMEOUT = 5.0f;
    static constexpr const char* FIRST_LAUNCH_KEY = "FirstLaunchGameTime";
    static constexpr const char* LAST_LAUNCH_KEY = "LastLaunchGameTime";

    /// The one manager of the session, made on first use.
    static KVSDKManager& Instance();
    /// Destroys the manager (KV::Shutdown calls it in its order); the next Instance() is a fresh one.
    static void Shutdown();

    // Start-up -------------------------------------------------------------------------------------
    /// Runs the start-up chain once per run (see the class comment); a second call only renews the
    /// launch times.
    void Init() { chain.Run(); }
    KVSDKBase* GetSDK() const { return _SDK.Get(); }
    /// The cached file-access object (made by the platform component on first use); null before it.
    KVFileBase* GetFile();

    // Advertisements -------------------------------------------------------------------------------
    /// Gated banner request: SDKConfig.EnableBanner, the server's ad_offer, the removed-ads flag.
    void ShowBanner(const KVRect& rect) { ads.ShowBanner(rect); }
    void HideBanner() { ads.HideBanner(); }
    void ResetBanner() { ads.ResetBanner(); }
    bool IsShowBanner() const { return ads.IsShowBanner(); }
    /// Screen pixels the banner covers at the bottom while it is shown (0 otherwise); pages keep
    /// out of them.
    float GetBannerHeight() const { return IsShowBanner() && _SDK ? _SDK->GetBannerHeight() : 0.0f; }
    /// Gated plain interstitial; counted in "kv_show_inters_times".
    void ShowInters(BoolCallback cb, const std::string& scene) { ads.ShowInters(std::move(cb), scene); }
    void ShowIntersByPause(int level, BoolCallback cb, const std::string& scene)
    {
        ads.ShowIntersByPause(level, std::move(cb), scene);
    }
    void ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene)
    {
        ads.ShowIntersByFinish(level, std::move(cb), scene);
    }
    /// Gated "other" interstitial; the server's otherspot switch off answers cb(false).
    void ShowInsterByOther(int level, BoolCallback cb, const std::string& scene)
    {
        ads.ShowInsterByOther(level, std::move(cb), scene);
    }
    /// Rewarded video: `suc` runs at most once, only when watched to its end (or rewards are free);
    /// a failed video shows "视频播放失败" for 1.6 s, then `fail`.
    void ShowReward(Callback suc, Callback fail) { ads.ShowReward("", std::move(suc), std::move(fail)); }
    void ShowReward(const std::string& scene, Callback suc, Callback fail)
    {
        ads.ShowReward(scene, std::move(suc), std::move(fail));
    }
    /// Removes advertisements for good and hides the banner.
    void RemoveAD() { ads.RemoveAD(); }
    bool IsRemoveAd() const { return ads.IsRemoveAd(); }

    // Payments -------------------------------------------------------------------------------------
    /// Starts a payment; `fail` gets "SDK is not initialized", "IsPaying", "IsOpenPay = false" or the
    /// platform's message. The paying flag stays set until the delivery is reported.
    void CallPay(int actionId, GoodsCallback suc, TextCallback fail)
    {
        payments.CallPay(actionId, std::move(suc), std::move(fail));
    }
    /// Reports that the paid goods were granted; clears the paying flag and flushes the archive.
    void DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail)
    {
        payments.DeliverySuc(goods, std::move(suc), std::move(fail));
    }
    /// Asks the platform for a paid but undelivered order; refused ("IsPaying") only while a payment
    /// or another check awaits the platform's answer, so a paid order whose delivery report failed is
    /// found again (and the paying flag cleared by the answer). `fail` (optional) hears the refusal
    /// and the platform's error.
    void CheckReplenishment(GoodsCallback suc, TextCallback fail = nullptr)
    {
        payments.CheckReplenishment(std::move(suc), std::move(fail));
    }
    void ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail)
    {
        payments.ReplenishmentSuc(goods, std::move(suc), std::move(fail));
    }
    bool IsPaying() const { return payments.IsPaying(); }

    // Compliance dialogs ---------------------------------------------------------------------------
    void ShowRealName(Callback suc);
    void ShowPrivacy(BoolCallback result);
    void ShowPrivacyConfirm(BoolCallback result);

    // Clock, build, level, player ------------------------------------------------------------------
    /// The server-corrected clock (ServerTime).
    Clock::time_point Now() const;
    bool IsAbroad();
    bool IsLog();
    /// The application's version text: the packaged build parameters' `versionName`, else the
    /// version the build was made with.
    std::string AppVersion();
    /// The packaged "BuildParameter" record; nothing when the resource is missing or unreadable.
    std::optional<DataStruct::BuildParameter> GetBuildParameter();
    void SetLevel(int level, const std::string& model);
    int GetCurLevel() const;
    std::string GetLevelModel() const;
    /// Saves a picture to the album; `fail("texture is null")` without one.
    void SaveImageToAlbum(const engine::Texture* texture, Callback suc, TextCallback fail);
    /// Now minus the first launch (an unreadable stored time counts as now).
    Clock::duration GetTimeFromFirstLaunchToNow() const;
    /// True while the hours since the first launch are below the server's new_user_ad_time.
    bool IsNewUser() const;
    /// True when the device identifier was made in this run (or no platform component exists).
    bool IsNewUserUUID() const;

    // State ------------------------------------------------------------------------------------------
    /// When the last rewarded video was requested.
    Clock::time_point StartShowRewardAdTime;
    /// When the SDK was started.
    Clock::time_point LaunchGameTime;
    /// The platform component on the "KorvelSDK" object; null before start-up.
    engine::Ref<KVSDKBase> _SDK;

    /// Raised with (request, result) for every gated request: result "shown", "refused: <gate>",
    /// "ok" or "failed". The headless event log listens here.
    engine::Event<const std::string&, const std::string&> requestMade;
    /// Raised with (step, ok) for each step of the start-up chain ("GameLoader", "LaunchTimes",
    /// "Platform", "OnlineData", "Privacy", "RealName", "Archive", "InitComplete").
    engine::Event<const std::string&, bool> stepDone;
    /// Raised with (endpoint path, reason) when a background upload (archive, tracking batch,
    /// analytics report) was not accepted: no answer, an error status, an unreadable answer or an
    /// envelope code other than 200. What it carried waits for the next send where the service keeps it.
    engine::Event<const std::string&, const std::string&> uploadRejected;
    /// Logs and raises uploadRejected; `answer` (the text received) is summed up, never logged whole.
    void ReportUploadRejected(const std::string& endpoint, const std::string& answer);
    /// True once the start-up chain has ended (InitComplete raised); the game's start may wait for it.
    bool IsInitComplete() const { return chain.IsInitComplete(); }

    /// Where the start-up chain stands. NotStarted until Init (a platform component put in place by
    /// SetSDK runs without a chain); Stopped when it ended without InitComplete (no platform component,
    /// online data required but missing).
    using StartupPhase = StartupChain::Phase;
    StartupPhase GetStartupPhase() const { return chain.GetPhase(); }
    /// True while the chain shows the player a compliance screen (consent, its confirmation, real name)
    /// and waits for an answer that no clock may take for them.
    bool IsAtComplianceScreen() const
    {
        return GetStartupPhase() == StartupPhase::Consent || GetStartupPhase() == StartupPhase::RealName;
    }
    /// True once the chain has nothing left to ask the player (or never ran): the game may start.
    bool IsPastCompliance() const
    {
        const StartupPhase phase = GetStartupPhase();
        return phase == StartupPhase::NotStarted || phase == StartupPhase::Archive || phase == StartupPhase::Done ||
               phase == StartupPhase::Stopped;
    }
    /// False from the start of the chain until the player has accepted the privacy policy (stored
    /// "kv_isPrivacy" = 1, or the platform asks for none). Until then no advertisement is requested and
    /// the online services keep the device's data to themselves.
    bool IsConsentGiven() const { return !chain.IsConsentPending(); }
    /// Raised once, when the consent is given; what waited for it goes out then.
    engine::Event<> consentGiven;

    // Advanced use only ------------------------------------------------------------------------------
    /// Puts a platform component in place without the start-up chain (tests of the gates).
    void SetSDK(KVSDKBase* sdk) { _SDK = sdk; }
    /// Makes the start-up chain add the registered component `type` instead of its own choice
    /// ("KVEditor" or "KVAndroid"); empty restores that choice. Tests run the game with a quiet
    /// stand-in this way.
    void SetPlatformComponent(std::string type) { chain.SetPlatformComponent(std::move(type)); }
    /// Replaces the dialogs and alerts the SDK shows (tests).
    void SetScreens(std::unique_ptr<KVScreens> screens);
    KVScreens& Screens() { return *screens; }
    /// The compliance screen's resource path: `configured` when set, otherwise
    /// "SDKWidgets/<folder>/<name>LSPanel" or "...PPanel" by the reference resolution's orientation.
    static std::string CompliancePath(const std::string& configured, const std::string& folder,
                                      const std::string& name);

    KVSDKManager(const KVSDKManager&) = delete;
    KVSDKManager& operator=(const KVSDKManager&) = delete;
    ~KVSDKManager();

private:
    KVSDKManager();

    std::unique_ptr<KVFileBase> _File;
    std::optional<DataStruct::BuildParameter> _buildParameter;
    std::unique_ptr<KVScreens> screens;
    /// Pending answers of the compliance dialogs hold this weakly and are dropped once the manager is
    /// gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The three jobs, last: they go first, so their pending answers are dropped before the rest.
    AdGate ads{*this};
    PaymentGuard payments{*this};
    StartupChain chain{*this, ads};

    static inline std::unique_ptr<KVSDKManager> instance;
};

} // namespace KorvelSDK
