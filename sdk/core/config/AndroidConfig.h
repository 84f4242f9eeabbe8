#pragma once

#include "sdk/core/config/AndroidConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The Android component's settings. Each field is a view onto the one live set `values`.
class AndroidConfig : public KorvelFramework::SettingsSet<AndroidConfigValues>
{
public:
    static inline std::string& UMID = values.UMID;
    static inline int& GameVersion = values.GameVersion;
    static inline std::string& Platform = values.Platform;
    static inline int& IntersTop = values.IntersTop;
    static inline bool& IsPrivacy = values.IsPrivacy;
    static inline bool& IsRealName = values.IsRealName;
    static inline std::string& GEAccessToken = values.GEAccessToken;
    static inline std::string& GEAppKey = values.GEAppKey;
    static inline bool& IsOpenPayDefault = values.IsOpenPayDefault;
};

} // namespace KorvelSDK
