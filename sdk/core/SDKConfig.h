#pragma once

#include "sdk/core/SDKConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The SDK's settings, changed by the game or the deployment settings file before start-up. Each
/// field is a view onto the one live set `values` (see SDKConfigValues for the meanings).
class SDKConfig : public KorvelFramework::SettingsSet<SDKConfigValues>
{
public:
    static inline std::string& Version = values.Version;
    static inline std::string& GameName = values.GameName;
    static inline bool& IsTestPay = values.IsTestPay;
    static inline bool& IsFreePay = values.IsFreePay;
    static inline bool& IsFreeReward = values.IsFreeReward;
    static inline bool& EnableBanner = values.EnableBanner;
    static inline bool& EnableInterAd = values.EnableInterAd;
    static inline std::string& AgePanel = values.AgePanel;
    static inline std::string& RealNamePanel = values.RealNamePanel;
    static inline std::string& PrivacyPanel = values.PrivacyPanel;
    static inline std::string& PrivacyConfirmPanel = values.PrivacyConfirmPanel;
    static inline std::string& PrivacyDetailPanel = values.PrivacyDetailPanel;
    static inline std::string& TermsDetailPanel = values.TermsDetailPanel;
    static inline std::string& CompanyName = values.CompanyName;
    static inline bool& CanFreeGetRewardRemoveAd = values.CanFreeGetRewardRemoveAd;
    static inline bool& AddEditorComponent = values.AddEditorComponent;
    static inline bool& ShowLoadingWhenCallPay = values.ShowLoadingWhenCallPay;
    static inline bool& IsLog = values.IsLog;
    static inline bool& IsAbroad = values.IsAbroad;
    static inline bool& UseServerTime = values.UseServerTime;
    static inline int& ArchivesMaxTime = values.ArchivesMaxTime;
    static inline bool& ArchivesAddPrefix = values.ArchivesAddPrefix;
    static inline int& ArchivesChannel = values.ArchivesChannel;
    static inline float& ShareSucTime = values.ShareSucTime;
    static inline float& ShareFailTime = values.ShareFailTime;
    static inline bool& SetRankWithLocation = values.SetRankWithLocation;
    static inline std::string& CustomPrivacy = values.CustomPrivacy;
    static inline std::string& CDNPath = values.CDNPath;
    /// A debug build: the development switches are allowed by default.
    static constexpr bool DEBUG_BUILD =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    /// Whether the development switches (IsFreePay, IsFreeReward) may take effect: in debug builds,
    /// or when the deployment settings file set them.
    static inline bool DevelopmentSwitchesAllowed = DEBUG_BUILD;

    /// Back to the built-in defaults, the development switches' allowance included (KV::Shutdown).
    static void Reset()
    {
        SettingsSet::Reset();
        DevelopmentSwitchesAllowed = DEBUG_BUILD;
    }
    /// Payments succeed at once: IsFreePay where the development switches are allowed.
    static bool FreePayInEffect() { return IsFreePay && DevelopmentSwitchesAllowed; }
    /// Rewarded videos succeed at once: IsFreeReward where the development switches are allowed.
    static bool FreeRewardInEffect() { return IsFreeReward && DevelopmentSwitchesAllowed; }
};

} // namespace KorvelSDK
