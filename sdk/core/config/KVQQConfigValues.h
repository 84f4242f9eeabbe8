#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVRect.h"

namespace KorvelSDK
{

/// The settings of KVQQConfig with their defaults. Identifiers and keys are per application: empty
/// here, set in the deployment settings file.
struct KVQQConfigValues
{
    /// Application key (the "umid" header); set per application in the deployment settings.
    std::string UMID;
    int GameVersion = 1;
    std::string PlatformString = "qq";
    std::string Platform = "1";
    bool NeedOnlineData = true;
    bool IsArchive = false;
    std::string BannerId;
    std::string RewardId;
    std::string IntersId;
    std::string AppID;
    bool IsOpenPayDefault = false;
    /// Banner style: the screen's width when the settings are made (at start and by Reset), 100 high.
    KVRect BannerStyle = KVRect::AcrossScreen(100.0f);

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("UMID", self.UMID);
        fields("GameVersion", self.GameVersion);
        fields("PlatformString", self.PlatformString);
        fields("Platform", self.Platform);
        fields("NeedOnlineData", self.NeedOnlineData);
        fields("IsArchive", self.IsArchive);
        fields("BannerId", self.BannerId);
        fields("RewardId", self.RewardId);
        fields("IntersId", self.IntersId);
        fields("AppID", self.AppID);
        fields("IsOpenPayDefault", self.IsOpenPayDefault);
        fields("BannerStyle", self.BannerStyle);
    }
};

} // namespace KorvelSDK
