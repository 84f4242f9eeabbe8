#pragma once

#include "sdk/core/config/KVHuaWeiConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The HuaWei mini-game channel's settings. Each field is a view onto the one live set `values`.
class KVHuaWeiConfig : public KorvelFramework::SettingsSet<KVHuaWeiConfigValues>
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
    static inline std::string& GEAccessToken = values.GEAccessToken;
};

} // namespace KorvelSDK
