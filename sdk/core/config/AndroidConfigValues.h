#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVRect.h"

namespace KorvelSDK
{

/// The settings of AndroidConfig with their defaults. Identifiers and keys are per application: empty
/// here, set in the deployment settings file.
struct AndroidConfigValues
{
    /// Application key (the "umid" header); set per application.
    std::string UMID;
    int GameVersion = 1;
    std::string Platform = "2";
    int IntersTop = 300;
    bool IsPrivacy = false;
    bool IsRealName = false;
    /// Analytics credentials; never logged.
    std::string GEAccessToken;
    std::string GEAppKey;
    bool IsOpenPayDefault = false;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("UMID", self.UMID);
        fields("GameVersion", self.GameVersion);
        fields("Platform", self.Platform);
        fields("IntersTop", self.IntersTop);
        fields("IsPrivacy", self.IsPrivacy);
        fields("IsRealName", self.IsRealName);
        fields("GEAccessToken", self.GEAccessToken);
        fields("GEAppKey", self.GEAppKey);
        fields("IsOpenPayDefault", self.IsOpenPayDefault);
    }
};

} // namespace KorvelSDK
