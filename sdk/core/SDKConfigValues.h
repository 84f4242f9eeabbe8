#pragma once

#include <string>

namespace KorvelSDK
{

/// The SDK's settings with their defaults; SDKConfig holds the one live set. Deployment values
/// (none of them secret) come from the deployment settings file.
struct SDKConfigValues
{
    std::string Version = "1.0.9";
    /// Game name; prefix of storage keys when ArchivesAddPrefix is on.
    std::string GameName;
    bool IsTestPay = false;
    /// Payments succeed at once without the platform. Development only: honoured in debug builds or
    /// when the deployment settings file sets it.
    bool IsFreePay = false;
    /// Rewarded videos succeed at once without the platform. Development only, as IsFreePay.
    bool IsFreeReward = false;
    bool EnableBanner = true;
    bool EnableInterAd = true;
    std::string AgePanel;
    std::string RealNamePanel;
    std::string PrivacyPanel;
    std::string PrivacyConfirmPanel;
    std::string PrivacyDetailPanel;
    std::string TermsDetailPanel;
    std::string CompanyName = "korvel";
    /// With ads removed, rewarded videos succeed at once.
    bool CanFreeGetRewardRemoveAd = false;
    /// Use the editor simulation instead of the Android component: true on desktop builds, where no
    /// native layer exists; false on Android.
#ifdef __ANDROID__
    bool AddEditorComponent = false;
#else
    bool AddEditorComponent = true;
#endif
    bool ShowLoadingWhenCallPay = true;
    /// Runtime log switch when no build parameter resource exists.
    bool IsLog = true;
    bool IsAbroad = false;
    /// Now() follows the server clock.
    bool UseServerTime = true;
    /// Seconds between cloud archive uploads.
    int ArchivesMaxTime = 300;
    /// Storage keys get GameName in front.
    bool ArchivesAddPrefix = false;
    int ArchivesChannel = 2;
    float ShareSucTime = 5.0f;
    float ShareFailTime = 2.0f;
    bool SetRankWithLocation = false;
    std::string CustomPrivacy;
    std::string CDNPath;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("Version", self.Version);
        fields("GameName", self.GameName);
        fields("IsTestPay", self.IsTestPay);
        fields("IsFreePay", self.IsFreePay);
        fields("IsFreeReward", self.IsFreeReward);
        fields("EnableBanner", self.EnableBanner);
        fields("EnableInterAd", self.EnableInterAd);
        fields("AgePanel", self.AgePanel);
        fields("RealNamePanel", self.RealNamePanel);
        fields("PrivacyPanel", self.PrivacyPanel);
        fields("PrivacyConfirmPanel", self.PrivacyConfirmPanel);
        fields("PrivacyDetailPanel", self.PrivacyDetailPanel);
        fields("TermsDetailPanel", self.TermsDetailPanel);
        fields("CompanyName", self.CompanyName);
        fields("CanFreeGetRewardRemoveAd", self.CanFreeGetRewardRemoveAd);
        fields("AddEditorComponent", self.AddEditorComponent);
        fields("ShowLoadingWhenCallPay", self.ShowLoadingWhenCallPay);
        fields("IsLog", self.IsLog);
        fields("IsAbroad", self.IsAbroad);
        fields("UseServerTime", self.UseServerTime);
        fields("ArchivesMaxTime", self.ArchivesMaxTime);
        fields("ArchivesAddPrefix", self.ArchivesAddPrefix);
        fields("ArchivesChannel", self.ArchivesChannel);
        fields("ShareSucTime", self.ShareSucTime);
        fields("ShareFailTime", self.ShareFailTime);
        fields("SetRankWithLocation", self.SetRankWithLocation);
        fields("CustomPrivacy", self.CustomPrivacy);
        fields("CDNPath", self.CDNPath);
    }
};

} // namespace KorvelSDK
