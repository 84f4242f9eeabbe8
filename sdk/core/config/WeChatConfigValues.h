#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVRect.h"

namespace KorvelSDK
{

/// The settings of WeChatConfig with their defaults. Identifiers and keys are per application: empty
/// here, set in the deployment settings file.
struct WeChatConfigValues
{
    /// Application key (the "umid" header); set per application in the deployment settings.
    std::string UMID;
    std::string PlatformString = "wx";
    std::string PlatformIos = "1";
    std::string PlatformAndroid = "1";
    int GameVersion = 1;
    /// WeChat application id (sent as "appId"/"appid" with a new order).
    std::string AppID;
    /// Secret of the WeChat application; never logged.
    std::string Appsecret;
    bool IsArchive = false;
    bool CloudArchive = false;
    bool IsEnterGameNoData = true;
    /// Advertising unit ids.
    std::string BannerId;
    std::string RewardId;
    std::string IntersId;
    std::string MoreGrid;
    std::string MatrixGrid;
    std::string SingleGrid;
    /// Offer id of the WeChat payment service.
    std::string OfferID;
    float BuyQuantityScale = 0.01f;
    /// Banner style: the screen's width when the settings are made (at start and by Reset), 300 high.
    KVRect BannerStyle = KVRect::AcrossScreen(300.0f);
    std::string IosPayMessageImg;
    std::string CloudEnvId;
    std::string GEAccessToken;
    std::string GEAppKey;
    bool IsOpenPayDefault = false;
    std::string ShareLocationMenu = "menu";
    std::string ShareLocationReward = "reward";
    std::string ShareLocationInvite = "Invite";
    std::string ClubImageUrl;
    bool IsOpenDnSDK = false;
    std::string DnAppId;
    /// Never logged.
    std::string DnSecretKey;
    std::string DnDataId;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("UMID", self.UMID);
        fields("PlatformString", self.PlatformString);
        fields("PlatformIos", self.PlatformIos);
        fields("PlatformAndroid", self.PlatformAndroid);
        fields("GameVersion", self.GameVersion);
        fields("AppID", self.AppID);
        fields("Appsecret", self.Appsecret);
        fields("IsArchive", self.IsArchive);
        fields("CloudArchive", self.CloudArchive);
        fields("IsEnterGameNoData", self.IsEnterGameNoData);
        fields("BannerId", self.BannerId);
        fields("RewardId", self.RewardId);
        fields("IntersId", self.IntersId);
        fields("MoreGrid", self.MoreGrid);
        fields("MatrixGrid", self.MatrixGrid);
        fields("SingleGrid", self.SingleGrid);
        fields("OfferID", self.OfferID);
        fields("BuyQuantityScale", self.BuyQuantityScale);
        fields("BannerStyle", self.BannerStyle);
        fields("IosPayMessageImg", self.IosPayMessageImg);
        fields("CloudEnvId", self.CloudEnvId);
        fields("GEAccessToken", self.GEAccessToken);
        fields("GEAppKey", self.GEAppKey);
        fields("IsOpenPayDefault", self.IsOpenPayDefault);
        fields("ShareLocationMenu", self.ShareLocationMenu);
        fields("ShareLocationReward", self.ShareLocationReward);
        fields("ShareLocationInvite", self.ShareLocationInvite);
        fields("ClubImageUrl", self.ClubImageUrl);
        fields("IsOpenDnSDK", self.IsOpenDnSDK);
        fields("DnAppId", self.DnAppId);
        fields("DnSecretKey", self.DnSecretKey);
        fields("DnDataId", self.DnDataId);
    }
};

} // namespace KorvelSDK
