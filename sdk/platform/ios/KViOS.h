#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/platform/common/OrderCache.h"

namespace KorvelSDK
{

/// The platform component on iOS: advertisements, online data and album saving go to the host's native
/// layer through iOSUtil (the C functions of iOSHost.h), whose answers come back through iOSReceiver on
/// "iOSReceiverObj"; orders are created on the publisher's server and reported there. The store purchase
/// itself has no native counterpart yet, so a payment ends in "no pay way".
///
/// Each callback runs at most once; an operation the host reports unavailable fails at once.
/// Destroying the component shuts iOSUtil down with it.
class KViOS : public KVSDKBase
{
public:
    /// The runtime platform code of the iPhone (GetRuntimePlatform).
    static constexpr int RUNTIME_IPHONE = 8;
    static constexpr const char* CACHE_ORDER_KEY = OrderCache::KEY;

    /// See KVSDKBase::Init; also makes the receiver object.
    void Init() override;
    std::string GetUMID() override;
    int GetGameVersion() override;
    std::string GetPlatformString() override;
    std::string GetPlatform() override;
    int GetRuntimePlatform() override;
    bool IsUseOnlineData() override;
    bool IsArchive() override;
    /// The host's device identifier; the SDK's own when the host gives none.
    std::string GetUUID() override;

    void ShowBanner(const KVRect& rect) override;
    void HideBanner() override;
    /// `cb(true)` once the host took the request, `cb(false)` when it could not.
    void ShowInters(BoolCallback cb, const std::string& scene) override;
    void ShowIntersByPause(int level, BoolCallback cb, const std::string& scene) override;
    void ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene) override;
    /// The answer comes as "CallRewardComplete"; a video the host cannot start fails at once.
    void ShowReward(const std::string& scene, Callback suc, Callback fail) override;
    void ShowReward(const std::string& scene, Callback suc, Callback fail, bool isInters) override;
    bool IsLoadReward() override;
    void VibrateShort() override;
    void VibrateLong() override;

    /// Stores the callbacks as LoginSuc / LoginFail; they run when the host's "SDKInitComplete" has come
    /// (at once when it came already).
    void GetOnLineData(Callback suc, TextCallback fail) override;
    void GetOnLineDataSuc(Callback suc, TextCallback fail) override;
    /// Called by the receiver on "SDKInitComplete".
    void OnHostReady();

    /// With a game configuration: its isOpenPay is 1; without: KViOSConfig.IsOpenPayDefault.
    bool IsOpenPay() override;
    /// Creates the order on the server, then fails with "no pay way" (no store purchase yet).
    void CallPay(int actionId, GoodsCallback suc, TextCallback fail) override;
    /// Reports the order as given: `suc(goods)` and SDKEvent::DeliverySuc on success, `fail` otherwise.
    void DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail) override;
    /// The first cached, undelivered order ("kv_cache_order_info"), or "No need to make up the order".
    void CheckReplenishment(GoodsCallback suc, TextCallback fail) override;
    /// Reports the order as given and takes it out of the cache.
    void ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail) override;
    void SaveImageToAlbum(const engine::Texture& texture, Callback suc, TextCallback fail) override;

    /// Posts a new order ("mini/order/unifyCreateOrder"); `suc` only for code 200 with the order present.
    void CreateOrder(int actionId, std::function<void(const DataStruct::CreateOrderData&)> suc, TextCallback fail);

protected:
    void OnDestroy() override;

private:
    void ReadOnlineData();

    engine::Ref<engine::SceneObject> _receiverObject;
    bool _hostReady = false;
};

} // namespace KorvelSDK
