#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/core/http/StringMap.h"
#include "sdk/core/AdInterType.h"
#include "sdk/core/DataStruct.h"
#include "sdk/core/KVFileBase.h"
#include "sdk/core/KVRect.h"

namespace engine
{
class Texture;
}

namespace KorvelSDK
{

/// The platform component between the SDK manager and one host platform (KVAndroid, KViOS, KVEditor).
/// Every platform operation is a virtual with a default behaviour (most of them log and call nothing);
/// the base also holds what all platforms share: the device identifier, the login data with the
/// server's switches and interstitial spacing rules, the request headers, the order report, the order
/// status report and the goods query. One instance per run lives on the "KorvelSDK" scene object,
/// which survives scene changes.
///
/// Every callback runs on the main thread. A base operation that only logs calls none of its
/// callbacks; a subclass that overrides one and answers must answer each request at most once.
class KVSDKBase : public engine::Component
{
public:
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;
    using GoodsCallback = std::function<void(const DataStruct::GoodsData&)>;
    using UserInfoFail = std::function<void(int code, const std::string& text)>;

    /// The runtime platform code of Android (GetRuntimePlatform).
    static constexpr int RUNTIME_ANDROID = 11;

    // Callbacks of the requests being shown ------------------------------------------------------
    /// The interstitial being shown.
    BoolCallback InterstitialCallback;
    /// The rewarded video being shown.
    Callback RewardAdSuc;
    Callback RewardAdFail;
    /// Login callbacks (platform use).
    Callback LoginSuc;
    TextCallback LoginFail;
    /// The last rewarded video was watched to its end.
    bool IsRewardSuc = false;

    // Start-up and identity -----------------------------------------------------------------------
    /// Reads the vibration switch and creates or loads the device identifier.
    virtual void Init();
    virtual std::string GetUMID();
    virtual int GetGameVersion();
    /// The channel text (the "channel" header).
    virtual std::string GetPlatformString();
    /// The platform code (the "platform" header).
    virtual std::string GetPlatform();
    virtual int GetRuntimePlatform();
    /// The device identifier (see CreateUID).
    virtual std::string GetUUID();
    virtual std::string GetOpenId();
    /// Whether the start-up chain requests the online data.
    virtual bool IsUseOnlineData();
    /// Whether the privacy consent must be shown: not yet given and the server asks for it.
    virtual bool IsPrivacy();
    /// Whether the real-name check must be shown: not yet done and the server asks for it.
    virtual bool IsRealName();
    virtual bool IsArchive();
    /// Whether the game may start when the online data request failed.
    virtual bool IsEnterGameNoData();

    // Advertisements -------------------------------------------------------------------------------
    virtual void ShowBanner(const KVRect& rect);
    virtual void HideBanner();
    virtual void ResetBanner();
    /// Height in screen pixels of the banner at the bottom of the screen while it is shown; 0 when
    /// none is shown or the native layer does not say (the game then keeps nothing clear for it).
    virtual float GetBannerHeight() const { return 0.0f; }
    /// Stores `cb` in InterstitialCallback and logs.
    virtual void ShowInters(BoolCallback cb, const std::string& scene);
    virtual void ShowIntersByPause(int level, BoolCallback cb, const std::string& scene);
    virtual void ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene);
    virtual void ShowInsterByOther(int level, BoolCallback cb, const std::string& scene);
    /// The server's interstitial spacing rule for a "pause", "finish" or other request at `level`.
    virtual bool CheckCanShowSpot(const std::string& type, int level);
    /// The next interstitial kind of the server's rotation.
    virtual AdInterType GetIntersType();
    virtual bool IsLoadInters();
    /// Clears IsRewardSuc and stores the callbacks in RewardAdSuc / RewardAdFail.
    virtual void ShowReward(const std::string& scene, Callback suc, Callback fail);
    virtual void ShowReward(const std::string& scene, Callback suc, Callback fail, bool isInters);
    virtual void ReloadReward();
    virtual bool IsLoadReward();
    virtual void ShowCustomAd(float sizeX, float sizeY, float posX, float posY);
    virtual void HideCustomAd();
    /// The server's banner switch (ad_offer == 1); true without login data or configuration.
    virtual bool IsOpenBanner();
    /// The server's interstitial switch (ad_icon == 1); true without configuration.
    virtual bool IsOpneInters();
    /// The server's "other" interstitial switch (otherspot == 1); true without configuration.
    virtual bool IsOpneOtherInters();

    // Payments ---------------------------------------------------------------------------------------
    virtual bool IsOpenPay();
    virtual void CallPay(int actionId, GoodsCallback suc, TextCallback fail);
    virtual void DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail);
    virtual void CheckReplenishment(GoodsCallback suc, TextCallback fail);
    virtual void ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail);

    // Online data --------------------------------------------------------------------------------------
    /// Sends the login request; `fail` gets the answer text, the parse error or the transport error.
    virtual void GetOnLineData(Callback suc, TextCallback fail);
    virtual void GetOnLineDataSuc(Callback suc, TextCallback fail);
    virtual void GetOnLineDataComplete(bool ok);

    // Recording, sharing, profile -----------------------------------------------------------------------
    virtual void StartRecord(Callback suc, TextCallback fail);
    virtual void StopRecord(Callback suc, TextCallback fail);
    virtual void ShareRecord(Callback success, Callback failed, Callback cancel);
    virtual void OpenCustomerServicePage(BoolCallback cb);
    virtual void Share(const std::string& location, BoolCallback cb);
    virtual void Invite(BoolCallback cb);
    virtual void QueryInviteData(std::function<void(const std::vector<DataStruct::InviteDataList>&)> cb);
    virtual void GetUserInfo(std::function<void(const DataStruct::UserInfo&)> suc, UserInfoFail fail);

    // Age, quitting, identifiers of the iOS channel ------------------------------------------------------
    /// The player's age bracket (0, 8, 12 or 16) from the configuration's AgeAppropriate; 16 otherwise.
    virtual int GetAge();
    virtual void QuitGame();
    virtual std::string GetPayload();
    virtual std::string GetTopOnId();
    virtual std::string GetTopOnKey();
    virtual std::string GetTopOnBannerId();
    virtual std::string GetTopOnInterId();
    virtual std::string GetTopOnRewardId();

    // Tracking, vibration, files ---------------------------------------------------------------------------
    /// Whether every player's levels are tracked (trackNum "100").
    virtual bool LevelTrack();
    virtual void VibrateShort();
    virtual void VibrateLong();
    /// A new file-access object over the save folder.
    virtual std::unique_ptr<KVFileBase> GetFile();
    virtual void SaveImageToAlbum(const engine::Texture& texture, Callback suc, TextCallback fail);
    virtual std::string GetIntersTypeChannel();
    virtual int GetModelLevel();

    // Shared, not overridable ------------------------------------------------------------------------------
    /// The vibration switch; setting it stores 0 (on) or 1 (off) in "kv_SwitchVibrateKey".
    bool IsOpenVibrate() const { return _isOpenVibrate; }
    void SetIsOpenVibrate(bool open);
    const std::optional<DataStruct::LoginData>& GetLoginData() const { return _loginData; }
    void SetLoginData(std::optional<DataStruct::LoginData> data) { _loginData = std::move(data); }
    /// The server's game configuration, or nothing before online data arrived.
    std::optional<GameConfig> GetGameConfig() const;
    /// The attribution settings; nothing without login data or configuration.
    std::optional<DataStruct::ClassAscribeto> GetAscribeto() const;
    /// Decides once per installation whether this player's levels are tracked ("CanLevelTrack").
    void SetCanLevelTrack();
    /// Asks the server for a purchasable item; raises SDKEvent::CreateOrderSuc on success.
    void QueryGameGood(int actionId, GoodsCallback suc, TextCallback fail);
    /// Reports an order's status, signed; up to five attempts.
    void SetOrderStatus(const std::string& orderId, KV_OrderStatus status, Callback succ, TextCallback fail);
    /// The eight standard headers of every request to the publisher's server, in their order.
    KorvelFramework::HttpHeaders GetHttpHeader();
    /// The order report as Base64 of its JSON text (sent as "userInfo" with a new order).
    std::string AddHeadWhenCreatorOrder();
    /// The order report: counters, level and version of this player, as texts in a fixed order.
    KorvelFramework::StringMap GetUserinfoWhenCreatorOrder();
    /// Loads the device identifier or makes a new one from the system's cryptographic random source.
    void CreateUID();
    /// True when the device identifier was created in this run.
    bool IsNewUserUUID() const { return _isNewUser; }

    /// The sign of an order status report: MD5 of the MD5 of order id and status (lower-case hex).
    static std::string OrderSign(const std::string& orderId, int status);
    /// The order status path with its values percent-encoded (the sign is made from the raw values).
    std::string OrderStatusPath(const std::string& orderId, int status);

protected:
    /// Keeps the object across scene changes.
    void OnCreate() override;

    /// Creates an order for `actionId` through the server's unified order call, sent under `appId` with
    /// `engineVersion` in the headers. `fail` gets the parse error of an unreadable answer, the whole
    /// answer when it is not code 200 with an order, or the transport error.
    void CreateUnifiedOrder(int actionId, const std::string& appId, const std::string& engineVersion,
                            std::function<void(const DataStruct::CreateOrderData&)> suc, TextCallback fail);

    /// The answer of a login request (shared by GetOnLineData's callbacks).
    void OnLoginAnswer(const std::string& text, const Callback& suc, const TextCallback& fail);

    std::string _uuid;
    std::optional<DataStruct::LoginData> _loginData;
    std::array<int, 4> _ages{0, 8, 12, 16};
    bool _isOpenVibrate = false;
    int _curLevel = 1;
    std::int64_t _lastSpotTime = 0;
    int _pauseSpotCount = -1;
    int _finishSpotCount = -1;
    int _spotCount = 0;
    bool _isNewUser = true;
};

} // namespace KorvelSDK
