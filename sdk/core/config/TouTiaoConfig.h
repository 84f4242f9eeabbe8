#pragma once

#include "sdk/core/config/TouTiaoConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The TouTiao mini-game channel's settings. Each field is a view onto the one live set `values`.
class TouTiaoConfig : public KorvelFramework::SettingsSet<TouTiaoConfigValues>
{
public:
    static inline std::string& UMID = values.UMID;
    static inline std::string& PlatformString = values.PlatformString;
    static inline std::string& PlatformIos = values.PlatformIos;
    static inline std::string& PlatformAndroid = values.PlatformAndroid;
    static inline int& GameVersion = values.GameVersion;
    static inline bool& IsEnterGameNoData = values.IsEnterGameNoData;
    static inline std::string& AppID = values.AppID;
    static inline std::string& BannerId = values.BannerId;
    static inline std::string& RewardId = values.RewardId;
    static inline std::string& IntersId = values.IntersId;
    static inline float& BuyQuantityScale = values.BuyQuantityScale;
    static inline KVRect& BannerStyle = values.BannerStyle;
    static inline bool& NeedOnlineData = values.NeedOnlineData;
    static inline std::string& GEAccessToken = values.GEAccessToken;
    static inline std::string& GEAppKey = values.GEAppKey;
    static inline bool& IsOpenPayDefault = values.IsOpenPayDefault;
};

} // namespace KorvelSDK
