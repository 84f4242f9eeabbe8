#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/SpotOnlineData.h"
#include "sdk/core/records/ClassAscribeto.h"
#include "sdk/core/records/RecordMap.h"
#include "sdk/core/records/VideoErrorEvent.h"
#include "sdk/core/records/GameStartSpot.h"
#include "sdk/core/records/OpSpotNew.h"
#include "sdk/core/records/startGameADTime.h"
#include "sdk/core/records/UserAdRule.h"

namespace KorvelSDK::DataStruct
{

/// The server-side switches of this game, received with the online data: advertising switches and spacing, consent flags, age codes and the ISBN text.
struct GameConfig
{
    std::string serverVersoin;
    std::string isOpenVideo;
    /// Level-tracking sample percentage as text; "100" tracks everyone, anything non-numeric counts as 0.
    std::string trackNum;
    /// The publication number shown on the start screen.
    std::string isbn;
    /// Comma-separated interstitial kinds in rotation.
    std::string spots;
    bool ad_track_log = false;
    int isOpenPay_ios = 0;
    /// Payment switch on Android; 0 means payments are open.
    int isOpenPay = 0;
    /// Any value but 1 means the privacy consent dialog must be shown.
    int isprotocol = 0;
    /// 1 = banners allowed.
    int ad_offer = 0;
    /// 1 = interstitials allowed.
    int ad_icon = 0;
    /// 1 = "other" interstitials allowed.
    int otherspot = 0;
    /// True = the real-name check must be shown.
    bool isVerified = false;
    /// Interstitial spacing rules.
    std::optional<SpotOnlineData> ad_interval;
    std::optional<ClassAscribeto> ascribeto;
    /// Free game-specific settings.
    std::optional<RecordMap> gameCustom;
    std::optional<VideoErrorEvent> videoErrorEvent;
    /// The start-up interstitial rule.
    std::optional<GameStartSpot> gameStartSpot;
    std::optional<OpSpotNew> opSpotNew;
    std::string isGameData;
    int onFileIntervalTime = 0;
    std::string spot_Interval;
    /// Age rating index 0..2.
    int AgeAppropriate = 0;
    /// Age rating code for Android: 0..3 or 100.
    int isAgeApp = 0;
    /// Reporting switch of the analytics consume events.
    int korvel_reportFlag = 0;
    /// Banner refresh period in seconds.
    int refreshBannerTime = 30;
    std::string startGameADTime;
    std::optional<DataStruct::startGameADTime> startGameADTime_new;
    int isvideo_openAD = 0;
    /// The new-user advertising rule.
    std::optional<UserAdRule> user_ad_rule;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("serverVersoin", self.serverVersoin);
        fields("isOpenVideo", self.isOpenVideo);
        fields("trackNum", self.trackNum);
        fields("isbn", self.isbn);
        fields("spots", self.spots);
        fields("ad_track_log", self.ad_track_log);
        fields("isOpenPay_ios", self.isOpenPay_ios);
        fields("isOpenPay", self.isOpenPay);
        fields("isprotocol", self.isprotocol);
        fields("ad_offer", self.ad_offer);
        fields("ad_icon", self.ad_icon);
        fields("otherspot", self.otherspot);
        fields("isVerified", self.isVerified);
        fields("ad_interval", self.ad_interval);
        fields("ascribeto", self.ascribeto);
        fields("gameCustom", self.gameCustom);
        fields("videoErrorEvent", self.videoErrorEvent);
        fields("gameStartSpot", self.gameStartSpot);
        fields("opSpotNew", self.opSpotNew);
        fields("isGameData", self.isGameData);
        fields("onFileIntervalTime", self.onFileIntervalTime);
        fields("spot_Interval", self.spot_Interval);
        fields("AgeAppropriate", self.AgeAppropriate);
        fields("isAgeApp", self.isAgeApp);
        fields("korvel_reportFlag", self.korvel_reportFlag);
        fields("refreshBannerTime", self.refreshBannerTime);
        fields("startGameADTime", self.startGameADTime);
        fields("startGameADTime_new", self.startGameADTime_new);
        fields("isvideo_openAD", self.isvideo_openAD);
        fields("user_ad_rule", self.user_ad_rule);
    }
};

} // namespace KorvelSDK::DataStruct
