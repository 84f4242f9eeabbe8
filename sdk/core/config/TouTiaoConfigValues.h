#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVRect.h"

namespace KorvelSDK
{

/// The settings of TouTiaoConfig with their defaults. Identifiers and keys are per application: empty
/// here, set in the deployment settings file.
struct TouTiaoConfigValues
{
    /// Application key (the "umid" header); set per application in the deployment settings.
    std::string UMID;
    std::string PlatformString = "tt";
    std::string PlatformIos = "1";
    std::string PlatformAndroid = "1";
    int GameVersion = 1;
    bool IsEnterGameNoData = false;
    std::string AppID;
    std::string BannerId;
    std::string RewardId;
    std::string IntersId;
    float BuyQuantityScale = 1.0f;
    /// Banner style: the screen's width when the settings are made (at start and by Reset), 300 high.
    KVRect BannerStyle = KVRect::AcrossScreen(300.0f);
    bool NeedOnlineData = true;
    std::string GEAccessToken;
    std::string GEAppKey;
    bool IsOpenPayDefault = false;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("UMID", self.UMID);
        fields("PlatformString", self.PlatformString);
        fields("PlatformIos", self.PlatformIos);
        fields("PlatformAndroid", self.PlatformAndroid);
        fields("GameVersion", self.GameVersion);
        fields("IsEnterGameNoData", self.IsEnterGameNoData);
        fields("AppID", self.AppID);
        fields("BannerId", self.BannerId);
        fields("RewardId", self.RewardId);
        fields("IntersId", self.IntersId);
        fields("BuyQuantityScale", self.BuyQuantityScale);
        fields("BannerStyle", self.BannerStyle);
        fields("NeedOnlineData", self.NeedOnlineData);
        fields("GEAccessToken", self.GEAccessToken);
        fields("GEAppKey", self.GEAppKey);
        fields("IsOpenPayDefault", self.IsOpenPayDefault);
    }
};

} // namespace KorvelSDK
