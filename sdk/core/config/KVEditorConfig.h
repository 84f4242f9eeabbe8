#pragma once

#include "sdk/core/config/KVEditorConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The editor simulation's settings; the platform base reads several of them as its defaults. Each field is a view onto the one live set `values`.
class KVEditorConfig : public KorvelFramework::SettingsSet<KVEditorConfigValues>
{
public:
    static inline std::string& UMID = values.UMID;
    static inline std::string& OpenId = values.OpenId;
    static inline std::string& PlatformString = values.PlatformString;
    static inline int& GameVersion = values.GameVersion;
    static inline bool& IsEnterGameNoData = values.IsEnterGameNoData;
    static inline std::string& Platform = values.Platform;
    static inline bool& NeedOnlineData = values.NeedOnlineData;
    static inline bool& IsPrivacy = values.IsPrivacy;
    static inline bool& IsArchive = values.IsArchive;
    static inline std::optional<DataStruct::GoodsData>& ReplenishmentGoods = values.ReplenishmentGoods;
    static inline bool& IsOpenPayDefault = values.IsOpenPayDefault;
    static inline KVRect& BannerStyle = values.BannerStyle;
    static inline bool& IsPaySucReport = values.IsPaySucReport;
    static inline std::string& AvatarUrl = values.AvatarUrl;
};

} // namespace KorvelSDK
