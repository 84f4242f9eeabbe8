#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVRect.h"

namespace KorvelSDK
{

/// The settings of KVEditorConfig with their defaults. Identifiers and keys are per application: empty
/// here, set in the deployment settings file.
struct KVEditorConfigValues
{
    /// Application key (the "umid" header); set per application in the deployment settings.
    std::string UMID;
    /// Open id of the test player (the "openid" header); a deployment value, never logged.
    std::string OpenId;
    /// Channel text (the "channel" header).
    std::string PlatformString = "wx";
    int GameVersion = 1;
    /// Start the game even when the online data request fails.
    bool IsEnterGameNoData = true;
    /// Platform code (the "platform" header).
    std::string Platform = "1";
    /// Request the online data at start-up.
    bool NeedOnlineData = true;
    /// Show the privacy consent.
    bool IsPrivacy = false;
    /// Use the cloud archive.
    bool IsArchive = false;
    /// Goods that the replenishment check pretends to find.
    std::optional<DataStruct::GoodsData> ReplenishmentGoods;
    /// Payments open.
    bool IsOpenPayDefault = true;
    /// Simulated banner size (units of the framework's default 1920 x 1080 reference); a width of 0 means
    /// the screen width.
    KVRect BannerStyle = KVRect{0.0f, 0.0f, 0.0f, 300.0f};
    /// Report order statuses to the server.
    bool IsPaySucReport = false;
    /// Avatar picture address of simulated players.
    std::string AvatarUrl;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("UMID", self.UMID);
        fields("OpenId", self.OpenId);
        fields("PlatformString", self.PlatformString);
        fields("GameVersion", self.GameVersion);
        fields("IsEnterGameNoData", self.IsEnterGameNoData);
        fields("Platform", self.Platform);
        fields("NeedOnlineData", self.NeedOnlineData);
        fields("IsPrivacy", self.IsPrivacy);
        fields("IsArchive", self.IsArchive);
        fields("ReplenishmentGoods", self.ReplenishmentGoods);
        fields("IsOpenPayDefault", self.IsOpenPayDefault);
        fields("BannerStyle", self.BannerStyle);
        fields("IsPaySucReport", self.IsPaySucReport);
        fields("AvatarUrl", self.AvatarUrl);
    }
};

} // namespace KorvelSDK
