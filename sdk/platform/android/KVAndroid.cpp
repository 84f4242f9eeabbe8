/*
 * Implements the SDK's platform interface for Android, mostly by calling the base version and then
 * the matching AndroidUtil or AndroidSaveToAlbum wrapper. Init creates the scene object through
 * which later native answers arrive, and OnDestroy removes it together with both wrappers.
 * Interstitials, deliveries and picture saves are settled before their method returns, while
 * payments, order checks and rewarded videos stay open once the host accepts them. Remaining
 * methods answer from AndroidConfig, the game configuration or the native login and header texts.
 */
#include "sdk/platform/android/KVAndroid.h"

#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/config/AndroidConfig.h"
#include "sdk/platform/android/CustomAdLayout.h"
#include "sdk/platform/android/AndroidReceiver.h"
#include "sdk/platform/android/AndroidSaveToAlbum.h"
#include "sdk/platform/android/AndroidUtil.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;

constexpr int VIBRATE_SHORT_MS = 50;
constexpr int VIBRATE_LONG_MS = 80;

// Runs the interstitial's stored callback once, whichever way the native call ends.
KVSDKBase::BoolCallback TakeOnce(KVSDKBase::BoolCallback& stored)
{
    // The lambda holds a reference, so the stored slot must outlive it; AndroidUtil runs it before
    // the show call returns and does not keep it. The slot is emptied before the callback runs, so
    // that callback may request another interstitial.
    return [&stored](bool shown) {
        if (auto cb = std::exchange(stored, nullptr))
            cb(shown);
    };
}
} // namespace

KVAndroid::KVAndroid(std::shared_ptr<AndroidJavaBridge> bridge)
{
    // A null bridge is not passed on, because SetBridge(nullptr) would disconnect the process's
    // bridge that Instance() connects by itself.
    if (bridge)
        AndroidUtil::Instance().SetBridge(std::move(bridge));
}

void KVAndroid::Init()
{
    KVSDKBase::Init();
    // A repeated Init keeps the living receiver instead of adding a second one under the same
    // name. Without a current world no object can be made, and a later Init may still do it.
    if (_receiverObject.IsAlive() || !engine::World::Current())
        return;
    engine::SceneObject* object = engine::SceneObject::Create(AndroidReceiver::OBJECT_NAME);
    object->AddComponent<AndroidReceiver>(this);
    _receiverObject = object;
}

void KVAndroid::OnDestroy()
{
    // The reference may be empty, either because Init made no object or because the object is
    // already gone.
    if (engine::SceneObject* object = _receiverObject.Get())
        engine::SceneObject::Destroy(object);
    // The native wrappers hold this component's pending callbacks and the class handles: they end with it.
    AndroidSaveToAlbum::Shutdown();
    // Last, as AndroidSaveToAlbum works through this wrapper. Any AndroidUtil::Instance() call
    // after this builds a new one on the process's bridge, not on a bridge given to the
    // constructor.
    AndroidUtil::Shutdown();
}

std::string KVAndroid::GetUMID() { return AndroidConfig::UMID; }

std::string KVAndroid::GetUUID()
{
    const std::optional<HttpHead> head = AndroidUtil::Instance().GetHeader();
    // A header that was read but has an empty uuid is treated like no header at all.
    return head && !head->uuid.empty() ? head->uuid : KVSDKBase::GetUUID();
}

std::string KVAndroid::GetPlatformString() { return AndroidUtil::Instance().GetLoginData("getChannel"); }

std::string KVAndroid::GetPlatform() { return AndroidConfig::Platform; }

std::string KVAndroid::GetOpenId() { return AndroidUtil::Instance().GetStringValue2("openid"); }

int KVAndroid::GetGameVersion() { return AndroidConfig::GameVersion; }

// The build's switch comes first: when it is off the answer is false whatever the base says.
bool KVAndroid::IsPrivacy() { return AndroidConfig::IsPrivacy && KVSDKBase::IsPrivacy(); }

bool KVAndroid::IsRealName() { return AndroidConfig::IsRealName && KVSDKBase::IsRealName(); }

void KVAndroid::GetOnLineData(Callback suc, TextCallback fail)
{
    const std::string text = AndroidUtil::Instance().GetLoginData("getLoginData");
    if (text.empty())
    {
        if (fail)
            fail("AndroidUtil.GetLoginData == null");
        return;
    }
    // The login answer is not logged in clear: its size says whether one came.
    Debug::LogSDK("KVAndroid.GetOnLineData.loginStr (" + std::to_string(text.size()) + " bytes)");
    DataStruct::LoginRepon answer;
    if (const auto read = DataStruct::ParseRecord(text, answer); !read)
    {
        Debug::LogSDK("GetOnLineData" + read.error);
        if (fail)
            fail(read.error);
        return;
    }
    // Here fail receives the host's whole answer text rather than a message. For example, code
    // 500, or code 200 without data, passes the raw JSON on.
    if (answer.code != 200 || !answer.data)
    {
        if (fail)
            fail(text);
        return;
    }
    // The order is visible to callers: the login data is set before suc runs, and the event goes
    // out after suc has returned.
    SetLoginData(answer.data);
    GetOnLineDataSuc(std::move(suc), std::move(fail));
    SDKEvent::GetOnlineDataSuc.Invoke(*answer.data);
}

void KVAndroid::GetOnLineDataSuc(Callback suc, TextCallback fail)
{
    // Not moved, since suc is still needed below.
    KVSDKBase::GetOnLineDataSuc(suc, fail);
    if (suc)
        suc();
}

void KVAndroid::ShowBanner(const KVRect& rect)
{
    KVSDKBase::ShowBanner(rect);
    AndroidUtil::Instance().CallAndroid(AndroidUtil::ACTION_BANNER_SHOW);
}

void KVAndroid::HideBanner()
{
    KVSDKBase::HideBanner();
    AndroidUtil::Instance().CallAndroid(AndroidUtil::ACTION_BANNER_HIDE);
}

void KVAndroid::ResetBanner()
{
    KVSDKBase::ResetBanner();
    AndroidUtil::Instance().CallAndroid(AndroidUtil::ACTION_BANNER_RESET);
}

void KVAndroid::ShowInters(BoolCallback cb, const std::string& scene)
{
    // The callback is handed to the base first, because TakeOnce then reads it from
    // InterstitialCallback. The scene is not sent to the host, and the native request is the same
    // "showResultAd" that ShowIntersByFinish uses.
    KVSDKBase::ShowInters(std::move(cb), scene);
    AndroidUtil::Instance().ShowIntersByFinish(TakeOnce(InterstitialCallback));
}

void KVAndroid::ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowIntersByFinish(level, std::move(cb), scene);
    AndroidUtil::Instance().ShowIntersByFinish(TakeOnce(InterstitialCallback));
}

void KVAndroid::ShowIntersByPause(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowIntersByPause(level, std::move(cb), scene);
    AndroidUtil::Instance().ShowIntersByPause(TakeOnce(InterstitialCallback));
}

void KVAndroid::ShowInsterByOther(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowInsterByOther(level, std::move(cb), scene);
    AndroidUtil::Instance().ShowInsterByOther(TakeOnce(InterstitialCallback));
}

void KVAndroid::ShowReward(const std::string& scene, Callback suc, Callback fail)
{
    // Stored (by the base) before the call: a host may answer before it returns.
    KVSDKBase::ShowReward(scene, std::move(suc), std::move(fail));
    if (AndroidUtil::Instance().ShowReward())
        return;
    // The video did not start, so the success callback is dropped and the failure one is taken out
    // before it runs; a retry from inside it can store a new pair.
    RewardAdSuc = nullptr;
    if (auto failed = std::exchange(RewardAdFail, nullptr))
        failed();
}

void KVAndroid::ShowReward(const std::string& scene, Callback suc, Callback fail, bool /*isInters*/)
{
    ShowReward(scene, std::move(suc), std::move(fail));
}

std::string KVAndroid::GetCustomJson(float sizeX, float sizeY, float posX, float posY)
{
    const int screenWidth = engine::Device::ScreenWidth();
    const int screenHeight = engine::Device::ScreenHeight();
    CustomAdLayout layout;
    layout.winSize.width = static_cast<float>(screenWidth);
    layout.winSize.height = static_cast<float>(screenHeight);
    // Zero means "use the default", separately for each argument: 300 by 0 becomes 300 by 800.
    layout.nowSize.width = sizeX == 0.0f ? 600.0f : sizeX;
    layout.nowSize.height = sizeY == 0.0f ? 800.0f : sizeY;
    // The halving is integer division. On a 1080 by 1920 screen the defaults are x = 100 - 540 =
    // -440 and y = 960 - 100 = 860.
    layout.nowPos.x = posX == 0.0f ? static_cast<float>(100 - screenWidth / 2) : posX;
    layout.nowPos.y = posY == 0.0f ? static_cast<float>(screenHeight / 2 - 100) : posY;
    return DataStruct::RecordText(layout);
}

void KVAndroid::ShowCustomAd(float sizeX, float sizeY, float posX, float posY)
{
    KVSDKBase::ShowCustomAd(sizeX, sizeY, posX, posY);
    AndroidUtil::Instance().ShowCustomAd(GetCustomJson(sizeX, sizeY, posX, posY));
}

void KVAndroid::HideCustomAd()
{
    KVSDKBase::HideCustomAd();
    AndroidUtil::Instance().HideCustomAd();
}

bool KVAndroid::IsOpenPay()
{
    const std::optional<GameConfig> config = GetGameConfig();
    // The configuration's flag is inverted: 0 means payments are open, and any other value closes
    // them.
    return config ? config->isOpenPay == 0 : AndroidConfig::IsOpenPayDefault;
}

void KVAndroid::CallPay(int actionId, GoodsCallback suc, TextCallback fail)
{
    // The base gets the callbacks unmoved because AndroidUtil takes them over on the next line.
    // The check for the reserved id 2200 is made there, after the base call.
    KVSDKBase::CallPay(actionId, suc, fail);
    AndroidUtil::Instance().CallPay(actionId, std::move(suc), std::move(fail));
}

void KVAndroid::DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail)
{
    KVSDKBase::DeliverySuc(goods, suc, fail);
    // The native call's return is the whole answer, so one of the two callbacks runs before this
    // method ends.
    if (const base::Result<> reported = AndroidUtil::Instance().DeliverySuc(); !reported)
    {
        if (fail)
            fail(reported.error);
        return;
    }
    if (suc)
        suc(goods);
}

void KVAndroid::CheckReplenishment(GoodsCallback suc, TextCallback fail)
{
    KVSDKBase::CheckReplenishment(suc, fail);
    AndroidUtil::Instance().CheckReplenishment(std::move(suc), std::move(fail));
}

void KVAndroid::ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail)
{
    // Same flow as DeliverySuc, except that suc takes no goods.
    KVSDKBase::ReplenishmentSuc(goods, suc, fail);
    if (const base::Result<> reported = AndroidUtil::Instance().ReplenishmentSuc(); !reported)
    {
        if (fail)
            fail(reported.error);
        return;
    }
    if (suc)
        suc();
}

void KVAndroid::VibrateShort()
{
    // With vibration switched off the call goes to the base version and the host is not asked.
    if (!IsOpenVibrate())
        return KVSDKBase::VibrateShort();
    AndroidUtil::Instance().Vibrate(VIBRATE_SHORT_MS);
}

void KVAndroid::VibrateLong()
{
    if (!IsOpenVibrate())
        return KVSDKBase::VibrateLong();
    AndroidUtil::Instance().Vibrate(VIBRATE_LONG_MS);
}

int KVAndroid::GetAge()
{
    const std::optional<GameConfig> config = GetGameConfig();
    // A missing configuration gives the same 16 as an unknown code.
    if (!config)
        return 16;
    // The value is a code, not an age: 2 gives 12, and 7 falls through to 16.
    switch (config->isAgeApp)
    {
    case 1: return 8;
    case 2: return 12;
    case 100: return 0;
    default: return 16; // 0, 3 and anything unknown
    }
}

void KVAndroid::SaveImageToAlbum(const engine::Texture& texture, Callback suc, TextCallback fail)
{
    KVSDKBase::SaveImageToAlbum(texture, suc, fail);
    // The callbacks are moved only in this last call, after the base has had its turn with them.
    AndroidSaveToAlbum::Instance().SaveImageToAlbum(texture, std::move(suc), std::move(fail));
}

} // namespace KorvelSDK
