#pragma once

#include "sdk/core/config/WeChatConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelSDK
{

/// The WeChat mini-game channel's settings; the editor's order creation sends its AppID. Each field is a view onto the one live set `values`.
class WeChatConfig : public KorvelFramework::SettingsSet<WeChatConfigValues>
{
public:
    static inline std::string& UMID = values.UMID;
    static inline std::string& PlatformString = values.PlatformString;
    static inline std::string& PlatformIos = values.PlatformIos;
    static inline std::string& PlatformAndroid = values.PlatformAndroid;
    static inline int& GameVersion = values.GameVersion;
    static inline std::string& AppID = values.AppID;
    // Visit passes this to the visitor like a plain field, so code that prints settings through
    // Visit has to leave it out itself.
    static inline std::string& Appsecret = values.Appsecret;
    static inline bool& IsArchive = values.IsArchive;
    static inline bool& CloudArchive = values.CloudArchive;
    static inline bool& IsEnterGameNoData = values.IsEnterGameNoData;
    static inline std::string& BannerId = values.BannerId;
    static inline std::string& RewardId = values.RewardId;
    static inline std::string& IntersId = values.IntersId;
    static inline std::string& MoreGrid = values.MoreGrid;
    static inline std::string& MatrixGrid = values.MatrixGrid;
    static inline std::string& SingleGrid = values.SingleGrid;
    static inline std::string& OfferID = values.OfferID;
    // The default is 0.01 here but 1.0 in TouTiaoConfig, so using the other channel's scale would
    // change a result by a factor of 100.
    static inline float& BuyQuantityScale = values.BuyQuantityScale;
    static inline KVRect& BannerStyle = values.BannerStyle;
    static inline std::string& IosPayMessageImg = values.IosPayMessageImg;
    static inline std::string& CloudEnvId = values.CloudEnvId;
    static inline std::string& GEAccessToken = values.GEAccessToken;
    static inline std::string& GEAppKey = values.GEAppKey;
    static inline bool& IsOpenPayDefault = values.IsOpenPayDefault;
    static inline std::string& ShareLocationMenu = values.ShareLocationMenu;
    static inline std::string& ShareLocationReward = values.ShareLocationReward;
    // Defaults to "Invite" with a capital I, unlike "menu" and "reward", so a case-sensitive
    // comparison must keep that spelling.
    static inline std::string& ShareLocationInvite = values.ShareLocationInvite;
    static inline std::string& ClubImageUrl = values.ClubImageUrl;
    static inline bool& IsOpenDnSDK = values.IsOpenDnSDK;
    static inline std::string& DnAppId = values.DnAppId;
    static inline std::string& DnSecretKey = values.DnSecretKey;
    static inline std::string& DnDataId = values.DnDataId;
};

} // namespace KorvelSDK
