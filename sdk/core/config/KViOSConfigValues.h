#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVRect.h"

namespace KorvelSDK
{

/// The settings of KViOSConfig with their defaults. Identifiers and keys are per application: empty
/// here, set in the deployment settings file.
struct KViOSConfigValues
{
    /// Application key (the "umid" header); set per application in the deployment settings.
    std::string UMID;
    int GameVersion = 1;
    std::string PlatformString = "appstore";
    std::string Platform = "3";
    bool NeedOnlineData = true;
    /// Advertising mediation identifiers.
    std::string TopOnId;
    std::string TopOnKey;
    std::string TopOnBannerId;
    std::string TopOnIntersId;
    std::string TopOnRewardId;
    /// App Store application id (also the payload).
    std::string AppId;
    /// Analytics credentials; never logged.
    std::string GEAccessToken;
    std::string GEAppKey;
    bool IsOpenPayDefault = false;
    /// Cloud archive switch.
    bool IsArchieve = false;
    bool CanPayWhenCreateOrderFail = false;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("UMID", self.UMID);
        fields("GameVersion", self.GameVersion);
        fields("PlatformString", self.PlatformString);
        fields("Platform", self.Platform);
        fields("NeedOnlineData", self.NeedOnlineData);
        fields("TopOnId", self.TopOnId);
        fields("TopOnKey", self.TopOnKey);
        fields("TopOnBannerId", self.TopOnBannerId);
        fields("TopOnIntersId", self.TopOnIntersId);
        fields("TopOnRewardId", self.TopOnRewardId);
        fields("AppId", self.AppId);
        fields("GEAccessToken", self.GEAccessToken);
        fields("GEAppKey", self.GEAppKey);
        fields("IsOpenPayDefault", self.IsOpenPayDefault);
        fields("IsArchieve", self.IsArchieve);
        fields("CanPayWhenCreateOrderFail", self.CanPayWhenCreateOrderFail);
    }
};

} // namespace KorvelSDK
