#pragma once

#include "sdk/core/config/KVQQConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The QQ mini-game channel's settings. Each field is a view onto the one live set `values`.
class KVQQConfig : public KorvelFramework::SettingsSet<KVQQConfigValues>
{
public:
    static inline std::string& UMID = values.UMID;
    static inline int& GameVersion = values.GameVersion;
    static inline std::string& PlatformString = values.PlatformString;
    static inline std::string& Platform = values.Platform;
    static inline bool& NeedOnlineData = values.NeedOnlineData;
    static inline bool& IsArchive = values.IsArchive;
    static inline std::string& BannerId = values.BannerId;
    static inline std::string& RewardId = values.RewardId;
    static inline std::string& IntersId = values.IntersId;
    static inline std::string& AppID = values.AppID;
    static inline bool& IsOpenPayDefault = values.IsOpenPayDefault;
    static inline KVRect& BannerStyle = values.BannerStyle;
};

} // namespace KorvelSDK
