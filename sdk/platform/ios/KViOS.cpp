/*
 * Connects the SDK's platform interface to the iOS host: most calls run the base class first and
 * then go to the host through iOSUtil or to the server through the order functions. Login needs
 * two events in either order, a GetOnLineData call and the host's ready message; whichever comes
 * second triggers ReadOnlineData. Callbacks that wait for the host sit in members and are taken
 * out before they run. Replenishment works on the list in OrderCache, from which an order leaves
 * only after the server has accepted its status.
 */
#include "sdk/platform/ios/KViOS.h"

#include <utility>


#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/KViOSConfig.h"
#include "sdk/platform/common/OrderCache.h"
#include "sdk/platform/ios/iOSReceiver.h"
#include "sdk/platform/ios/iOSUtil.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;

constexpr const char* NO_PAY_WAY = "no pay way";
constexpr const char* NO_ORDER = "No need to make up the order";

} // namespace

void KViOS::Init()
{
    KVSDKBase::Init();
    // A repeated Init keeps the living receiver object, so host messages, which are addressed by
    // object name, do not meet two objects of the same name. Without a current world no receiver
    // is made, and a later Init can still make it.
    if (!_receiverObject.IsAlive() && engine::World::Current())
    {
        engine::SceneObject* object = engine::SceneObject::Create(iOSReceiver::OBJECT_NAME);
        object->AddComponent<iOSReceiver>(this);
        _receiverObject = object;
    }
    Debug::LogFM("KViOS.Init");
}

void KViOS::OnDestroy()
{
    if (engine::SceneObject* object = _receiverObject.Get())
        engine::SceneObject::Destroy(object);
    iOSUtil::Shutdown(); // it holds this component's pending save callbacks
}

std::string KViOS::GetUMID() { return KViOSConfig::UMID; }
int KViOS::GetGameVersion() { return KViOSConfig::GameVersion; }
std::string KViOS::GetPlatformString() { return KViOSConfig::PlatformString; }
std::string KViOS::GetPlatform() { return KViOSConfig::Platform; }
int KViOS::GetRuntimePlatform() { return RUNTIME_IPHONE; }
bool KViOS::IsUseOnlineData() { return KViOSConfig::NeedOnlineData; }
bool KViOS::IsArchive() { return KViOSConfig::IsArchieve; }

std::string KViOS::GetUUID()
{
    std::string uuid = iOSUtil::Instance().GetUUID();
    return uuid.empty() ? KVSDKBase::GetUUID() : uuid;
}

void KViOS::ShowBanner(const KVRect& rect)
{
    KVSDKBase::ShowBanner(rect);
    iOSUtil::Instance().ShowBanner();
}

void KViOS::HideBanner()
{
    KVSDKBase::HideBanner();
    iOSUtil::Instance().HideBanner();
}

void KViOS::ShowInters(BoolCallback cb, const std::string& scene)
{
    // cb is moved into the base call and must not be used afterwards. The next line relies on
    // finding it in InterstitialCallback and empties that member, so the callback has one owner
    // when iOSUtil answers it. The two variants below work the same way.
    KVSDKBase::ShowInters(std::move(cb), scene);
    iOSUtil::Instance().ShowInters(std::exchange(InterstitialCallback, nullptr), scene);
}

void KViOS::ShowIntersByPause(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowIntersByPause(level, std::move(cb), scene);
    iOSUtil::Instance().ShowIntersByPause(level, std::exchange(InterstitialCallback, nullptr), scene);
}

void KViOS::ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowIntersByFinish(level, std::move(cb), scene);
    iOSUtil::Instance().ShowIntersByFinish(level, std::exchange(InterstitialCallback, nullptr), scene);
}

void KViOS::ShowReward(const std::string& scene, Callback suc, Callback fail)
{
    KVSDKBase::ShowReward(scene, std::move(suc), std::move(fail)); // stored before the host is asked
    if (iOSUtil::Instance().ShowReward(scene))
        return;
    // The host refused, so no answer will come and both callbacks must go. The failure callback is
    // taken out of its member before it runs; if it calls ShowReward again, the newly stored
    // callbacks are not wiped afterwards.
    RewardAdSuc = nullptr;
    if (auto failed = std::exchange(RewardAdFail, nullptr))
        failed();
}

void KViOS::ShowReward(const std::string& scene, Callback suc, Callback fail, bool /*isInters*/)
{
    ShowReward(scene, std::move(suc), std::move(fail));
}

bool KViOS::IsLoadReward() { return iOSUtil::Instance().IsLoadReward(); }

void KViOS::VibrateShort()
{
    KVSDKBase::VibrateShort();
    // The player's vibration setting holds back only the host call; the base class is told either
    // way.
    if (IsOpenVibrate())
        iOSUtil::Instance().VibrateShort();
}

void KViOS::VibrateLong()
{
    KVSDKBase::VibrateLong();
    if (IsOpenVibrate())
        iOSUtil::Instance().VibrateLong();
}

void KViOS::GetOnLineData(Callback suc, TextCallback fail)
{
    // A second call before the host is ready replaces the waiting callbacks, and the first pair is
    // then not called.
    LoginSuc = std::move(suc);
    LoginFail = std::move(fail);
    if (_hostReady)
        ReadOnlineData();
}

void KViOS::GetOnLineDataSuc(Callback suc, TextCallback fail)
{
    KVSDKBase::GetOnLineDataSuc(suc, fail);
    if (suc)
        suc();
}

void KViOS::OnHostReady()
{
    // Set before the check, so that a login requested later, even from a callback run below, reads
    // at once instead of waiting for a message that has already come.
    _hostReady = true;
    if (LoginSuc || LoginFail)
        ReadOnlineData();
    else
        Debug::LogFM("KViOS.OnHostReady: no login waits yet");
}

void KViOS::ReadOnlineData()
{
    // Both members are emptied before anything runs. A callback may therefore start a new login
    // through GetOnLineData without its callbacks being lost or the old ones running twice.
    auto suc = std::exchange(LoginSuc, nullptr);
    auto fail = std::exchange(LoginFail, nullptr);
    const std::string data = iOSUtil::Instance().GetOnLineData();
    if (data.empty())
    {
        if (fail)
            fail(" iOSUtil.Instance.GetOnLineData fail");
        return;
    }
    // The online data is not logged in clear: its size says whether some came.
    Debug::LogSDK("KViOS.GetOnLineData.str (" + std::to_string(data.size()) + " bytes)");
    DataStruct::LoginData login;
    if (const auto read = DataStruct::ParseRecord(data, login); !read)
    {
        Debug::LogSDK("KViOS.GetOnLineData.error = " + read.error);
        if (fail)
            fail(read.error);
        return;
    }
    // The login is stored before the callback and the event, so both can already rely on it. The
    // failure exits above store nothing and raise no event.
    SetLoginData(login);
    if (suc)
        suc();
    SDKEvent::GetOnlineDataSuc.Invoke(login);
}

bool KViOS::IsOpenPay()
{
    const std::optional<GameConfig> config = GetGameConfig();
    // A present configuration decides alone: isOpenPay 1 opens payment, while 0 or 2 closes it
    // even if the default is true.
    return config ? config->isOpenPay == 1 : KViOSConfig::IsOpenPayDefault;
}

void KViOS::CreateOrder(int actionId, std::function<void(const DataStruct::CreateOrderData&)> suc, TextCallback fail)
{
    CreateUnifiedOrder(actionId, KViOSConfig::AppId, engine::Application::ENGINE_VERSION, std::move(suc), std::move(fail));
}

void KViOS::CallPay(int actionId, GoodsCallback suc, TextCallback fail)
{
    KVSDKBase::CallPay(actionId, suc, fail);
    CreateOrder(
        actionId,
        [fail](const DataStruct::CreateOrderData&) {
            if (fail)
                fail(NO_PAY_WAY); // the order exists; the store purchase has no native counterpart yet
        },
        [fail](const std::string& error) {
            // With CanPayWhenCreateOrderFail set, a server error such as "timeout" reaches the
            // caller as "no pay way"; otherwise the caller gets "timeout" itself.
            if (fail)
                fail(KViOSConfig::CanPayWhenCreateOrderFail ? std::string(NO_PAY_WAY) : error);
        });
}

void KViOS::DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail)
{
    KVSDKBase::DeliverySuc(goods, suc, fail);
    // A report the server did not take is not a delivery, whatever CanPayWhenCreateOrderFail says.
    SetOrderStatus(
        goods.orderId, KV_OrderStatus::give,
        [goods, suc] {
            if (suc)
                suc(goods);
            SDKEvent::DeliverySuc.Invoke(goods);
        },
        fail);
}

void KViOS::CheckReplenishment(GoodsCallback suc, TextCallback fail)
{
    KVSDKBase::CheckReplenishment(suc, fail);
    const base::Result<std::vector<DataStruct::GoodsData>> cached = OrderCache::All();
    if (!cached)
        Debug::LogSDK("KViOS.CheckReplenishment.error = " + cached.error);
    // An unreadable cache is logged above and then treated like an empty one, so the caller gets
    // the "no order" failure.
    const std::vector<DataStruct::GoodsData> orders = cached.value.value_or(std::vector<DataStruct::GoodsData>{});
    if (orders.empty())
    {
        if (fail)
            fail(NO_ORDER);
        return;
    }
    // Only the oldest order is offered, and it stays cached. With A and B cached, each check
    // offers A until ReplenishmentSuc has reported it; the next check offers B.
    if (suc)
        suc(orders.front());
}

void KViOS::ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail)
{
    KVSDKBase::ReplenishmentSuc(goods, suc, fail);
    SetOrderStatus(
        goods.orderId, KV_OrderStatus::give,
        [orderId = goods.orderId, suc] {
            // Forgotten before suc runs, so a new check made inside suc sees the next order. If
            // the report fails, the order stays cached for another try.
            OrderCache::Forget(orderId);
            if (suc)
                suc();
        },
        fail);
}

void KViOS::SaveImageToAlbum(const engine::Texture& texture, Callback suc, TextCallback fail)
{
    KVSDKBase::SaveImageToAlbum(texture, suc, fail);
    iOSUtil::Instance().SaveImageToAlbum(texture, std::move(suc), std::move(fail));
}

} // namespace KorvelSDK
