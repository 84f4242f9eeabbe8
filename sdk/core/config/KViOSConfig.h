#pragma once

#include "sdk/core/config/KViOSConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The iOS channel's settings; the platform base reads its TopOn identifiers and app id. Each field is a view onto the one live set `values`.
class KViOSConfig : public KorvelFramework::SettingsSet<KViOSConfigValues>
{
public:
    static inline std::string& UMID = values.UMID;
    static inline int& GameVersion = values.GameVersion;
    static inline std::string& PlatformString = values.PlatformString;
    static inline std::string& Platform = values.Platform;
    static inline bool& NeedOnlineData = values.NeedOnlineData;
    static inline std::string& TopOnId = values.TopOnId;
    static inline std::string& TopOnKey = values.TopOnKey;
    static inline std::string& TopOnBannerId = values.TopOnBannerId;
    static inline std::string& TopOnIntersId = values.TopOnIntersId;
    static inline std::string& TopOnRewardId = values.TopOnRewardId;
    static inline std::string& AppId = values.AppId;
    static inline std::string& GEAccessToken = values.GEAccessToken;
    static inline std::string& GEAppKey = values.GEAppKey;
    static inline bool& IsOpenPayDefault = values.IsOpenPayDefault;
    static inline bool& IsArchieve = values.IsArchieve;
    static inline bool& CanPayWhenCreateOrderFail = values.CanPayWhenCreateOrderFail;
};

} // namespace KorvelSDK
