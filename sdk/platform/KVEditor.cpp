/*
 * Simulates a mini-game platform on a development machine, with alerts standing in for
 * advertisements and a timer for the player's payment. An advertisement call goes to the base
 * class first, which keeps the callbacks, and the alert's buttons later take them out and run
 * them. A purchase goes from CallPay through CreateOrder and a delay to CompletePayment, which
 * puts the order in OrderCache; DeliverySuc or ReplenishmentSuc removes it again. KVEditorConfig
 * decides whether the payment and delivery steps are reported to the server or complete locally.
 * Answers that arrive later hold the component through a Ref, since it may be gone by then.
 */
#include "sdk/platform/KVEditor.h"

#include <algorithm>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "base/Files.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/World.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/dialog/DialogFix.h"
#include "framework/ui/screen/FrameworkCanvas.h"
#include "engine/render/Texture.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/WallClock.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/platform/common/OrderCache.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/config/WeChatConfig.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

namespace
{
// Seconds between the created order and its simulated payment. Until they pass, the order exists
// only in the delayed lambda, so quitting in between leaves nothing in OrderCache.
constexpr float PAYMENT_SECONDS = 1.0f;

KVScreens& Screens() { return KVSDKManager::Instance().Screens(); }

// The leading slash joins the name to the root directory, and hyphens replace the colons that
// Windows file names forbid. Seconds are the finest part, so two saves within one second get the
// same name.
std::string AlbumFileName()
{
    using KorvelFramework::Utility::WallClock;
    return "/test_" + WallClock::LocalText(WallClock::DeviceNow(), "%Y-%m-%d-%H-%M-%S") + ".png";
}
} // namespace

KVEditor::~KVEditor()
{
    // The banner is instantiated under this canvas, so destroying the canvas removes both. The
    // canvas may already have gone with its world, hence the check.
    if (_bannerCanvas.IsAlive())
        _bannerCanvas->GetWorld().Destroy(_bannerCanvas.Get());
}

std::string KVEditor::GetOpenId() { return KVEditorConfig::OpenId; }

bool KVEditor::IsPrivacy()
{
    // A stored 1 ends the privacy prompt whatever the configuration says; with 0 or no stored
    // value, KVEditorConfig::IsPrivacy decides.
    return StoragerManager::Instance().GetInt(StoragerManager::Instance().kv_isPrivacy, 0) != 1 &&
           KVEditorConfig::IsPrivacy;
}

bool KVEditor::IsArchive() { return KVEditorConfig::IsArchive; }
bool KVEditor::IsOpenPay() { return KVEditorConfig::IsOpenPayDefault; }

// Succeeds immediately without a request, so the failure callback is left unnamed and unused.
void KVEditor::GetOnLineDataSuc(Callback suc, TextCallback)
{
    if (suc)
        suc();
}

void KVEditor::ShowBanner(const KVRect& rect)
{
    // The rectangle goes to the base only; the picture's place and size come from its template and
    // KVEditorConfig::BannerStyle.
    KVSDKBase::ShowBanner(rect);
    if (!_bannerGo)
        _bannerGo = MakeBanner();
    if (!_bannerGo)
        return;
    _bannerGo->GetTransform().SetAsLastSibling();
    _bannerGo->SetActive(true);
}

engine::SceneObject* KVEditor::MakeBanner()
{
    // A native banner is a view over the whole app, so the picture has a canvas of its own above
    // every alert: the game's pages, dialogs and alerts can all be laid out above it without the
    // picture moving with them. It only shows where a banner would be, so it lets taps through.
    const std::shared_ptr<const engine::ObjectTemplate> picture = engine::Resources::LoadTemplate(BANNER_PATH);
    if (!picture)
    {
        Debug::LogSDK(std::string("KVEditor.ShowBanner: no banner picture ") + BANNER_PATH);
        return nullptr;
    }
    // A canvas in another world is replaced, since the picture would otherwise be instantiated
    // outside the current one. With no current world, a living canvas is kept.
    engine::World* world = engine::World::Current();
    if (!_bannerCanvas.IsAlive() || (world && &_bannerCanvas->GetWorld() != world))
        _bannerCanvas = KorvelFramework::FrameworkCanvas::Build(
            "BannerCanvas", KorvelFramework::FrameworkConfig::AlertSortingOrder + 1,
            static_cast<float>(KorvelFramework::FrameworkConfig::AlertPlaneDistance));
    engine::SceneObject* canvas = _bannerCanvas.Get();
    if (!canvas)
        return nullptr;
    engine::SceneObject* banner = picture->Instantiate(canvas);
    if (auto* frame = banner->GetComponent<engine::UiRect>())
    {
        // The sizes are given for the framework's default 1920 x 1080 reference, like the dialogs' sizes,
        // so the banner keeps its size on screen whatever reference resolution the game sets. A width of
        // 0 spans the screen; another is a banner of that size standing at the bottom's middle.
        const float scale = KorvelFramework::DialogFix::GetReferenceScale();
        // A configured width of 600 at a scale of 1.5 becomes 900. With a width of 0, the
        // template's anchors and horizontal size delta stay as they are, and only the height is
        // set.
        const float width = KVEditorConfig::BannerStyle.width * scale;
        if (width > 0.0f)
        {
            frame->SetAnchorMin({0.5f, 0.0f});
            frame->SetAnchorMax({0.5f, 0.0f});
        }
        frame->SetSizeDelta({width > 0.0f ? width : frame->GetSizeDelta().x, KVEditorConfig::BannerStyle.height * scale});
    }
    for (engine::UiGraphic* graphic : banner->GetComponentsInChildren<engine::UiGraphic>(true))
        graphic->raycastTarget = false;
    return banner;
}

float KVEditor::GetBannerHeight() const
{
    // HideBanner only deactivates the picture, so a hidden banner still exists here and has to
    // count as height 0.
    engine::SceneObject* banner = _bannerGo.Get();
    if (!banner || !banner->IsActiveInHierarchy())
        return 0.0f;
    const auto* frame = banner->GetComponent<engine::UiRect>();
    if (!frame)
        return 0.0f;
    // From the picture's top edge down to the screen's bottom, whatever the alert canvas's scale.
    const glm::mat4 toPixels = engine::UiSystem::Of(banner->GetWorld()).GetLocalToPixels(*frame);
    const engine::UiRect::Area area = frame->GetLocalArea();
    // Pixel y grows downwards, so the smaller of the two corners is the top edge, whichever way
    // the transform maps them. On a screen 1080 high, corners at 1080 and 930 give a top of 930
    // and a height of 150; a picture wholly below the screen gives 0.
    const float top = std::min((toPixels * glm::vec4(area.min, 0.0f, 1.0f)).y,
                               (toPixels * glm::vec4(area.max, 0.0f, 1.0f)).y);
    return std::max(static_cast<float>(engine::Device::ScreenHeight()) - top, 0.0f);
}

void KVEditor::HideBanner()
{
    KVSDKBase::HideBanner();
    // The picture is kept for the next ShowBanner, which activates it again instead of building
    // another.
    if (_bannerGo)
        _bannerGo->SetActive(false);
}

void KVEditor::ShowIntersAlert(const std::string& text)
{
    engine::Ref<KVSDKBase> self(this);
    Screens().AlertOK(text, [self] {
        if (KVSDKBase* sdk = self.Get())
        {
            // The stored callback answers once; a later interstitial stores its own.
            BoolCallback callback = std::move(sdk->InterstitialCallback);
            // A moved-from std::function has an unspecified value, so the slot is cleared
            // explicitly. This happens before the call, because the callback may start another
            // interstitial whose own callback must not be wiped.
            sdk->InterstitialCallback = nullptr;
            if (callback)
                callback(true);
        }
        // Listeners hear of the close even when the component was destroyed while the alert was
        // open.
        SDKEvent::IntersClose.Invoke();
    });
}

void KVEditor::ShowInters(BoolCallback cb, const std::string& scene)
{
    // The base call comes first because the alert's OK button reads the callback from
    // InterstitialCallback, not from this method. The three variants below follow the same order
    // and differ in the text they show.
    KVSDKBase::ShowInters(std::move(cb), scene);
    ShowIntersAlert(INTERS_TEXT);
}

void KVEditor::ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowIntersByFinish(level, std::move(cb), scene);
    ShowIntersAlert("Show Inters By Finish");
}

void KVEditor::ShowIntersByPause(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowIntersByPause(level, std::move(cb), scene);
    ShowIntersAlert("Show Inters By Pause");
}

void KVEditor::ShowInsterByOther(int level, BoolCallback cb, const std::string& scene)
{
    KVSDKBase::ShowInsterByOther(level, std::move(cb), scene);
    ShowIntersAlert("Show Inters By Other");
}

void KVEditor::ShowReward(const std::string& scene, Callback suc, Callback fail)
{
    KVSDKBase::ShowReward(scene, std::move(suc), std::move(fail));
    engine::Ref<KVSDKBase> self(this);
    Screens().AlertOkAndCancel(
        REWARD_TEXT,
        [self] {
            if (KVSDKBase* sdk = self.Get())
            {
                // Either button clears both slots before running its callback, so one video cannot
                // answer twice and a callback that starts another video keeps the newly stored
                // pair.
                Callback callback = std::move(sdk->RewardAdSuc);
                sdk->RewardAdSuc = nullptr;
                sdk->RewardAdFail = nullptr;
                if (callback)
                    callback();
            }
            SDKEvent::RewardClose.Invoke(true);
        },
        [self] {
            if (KVSDKBase* sdk = self.Get())
            {
                Callback callback = std::move(sdk->RewardAdFail);
                sdk->RewardAdSuc = nullptr;
                sdk->RewardAdFail = nullptr;
                if (callback)
                    callback();
            }
            SDKEvent::RewardClose.Invoke(false);
        });
}

void KVEditor::CreateOrder(int actionId, std::function<void(const DataStruct::CreateOrderData&)> suc, TextCallback fail)
{
    CreateUnifiedOrder(actionId, WeChatConfig::AppID, engine::Application::ENGINE_VERSION, std::move(suc), std::move(fail));
}

void KVEditor::CallPay(int actionId, GoodsCallback suc, TextCallback fail)
{
    // The callbacks are copied, not moved, because the base, the order request and the delayed
    // payment each need them.
    KVSDKBase::CallPay(actionId, suc, fail);
    engine::Ref<KVSDKBase> self(this);
    CreateOrder(
        actionId,
        [self, actionId, suc, fail](const DataStruct::CreateOrderData& order) {
            // The player "pays" a second later.
            KorvelFramework::RoutineManager::Instance().Delay(PAYMENT_SECONDS, [self, actionId, order, suc, fail] {
                // The Ref holds the base type, while CompletePayment belongs to this class, hence
                // the cast. If the component has gone, the failure callback runs and the order is
                // never cached as paid.
                if (auto* editor = dynamic_cast<KVEditor*>(self.Get()))
                    editor->CompletePayment(actionId, order, suc, fail);
                else if (fail)
                    fail("SDK is not initialized");
            });
        },
        fail);
}

void KVEditor::CompletePayment(int actionId, const DataStruct::CreateOrderData& order, const GoodsCallback& suc,
                               const TextCallback& fail)
{
    DataStruct::GoodsData goods;
    goods.orderId = order.orderId;
    goods.price = order.price;
    goods.actionId = actionId;
    // The order is cached before the callback runs, because the callback may call DeliverySuc at
    // once; adding it afterwards would put a delivered order back among those still owed.
    const auto paid = [goods, suc] {
        OrderCache::Add(goods);
        if (suc)
            suc(goods);
        SDKEvent::PaySuc.Invoke(goods);
    };
    if (!KVEditorConfig::IsPaySucReport)
    {
        paid();
        return;
    }
    // The order enters the cache only through the success path, so a failed payment report leaves
    // nothing to replenish.
    SetOrderStatus(goods.orderId, KV_OrderStatus::buy, paid, fail);
}

void KVEditor::DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail)
{
    KVSDKBase::DeliverySuc(goods, suc, fail);
    // The goods are captured by value because the server's answer can arrive after the caller's
    // reference has ended. If the report fails, this lambda does not run and the order stays
    // cached for CheckReplenishment.
    const auto delivered = [goods, suc] {
        OrderCache::Forget(goods.orderId);
        SDKEvent::DeliverySuc.Invoke(goods);
        if (suc)
            suc(goods);
    };
    if (!KVEditorConfig::IsPaySucReport)
    {
        delivered();
        return;
    }
    SetOrderStatus(goods.orderId, KV_OrderStatus::give, delivered, fail);
}

void KVEditor::CheckReplenishment(GoodsCallback suc, TextCallback fail)
{
    KVSDKBase::CheckReplenishment(suc, fail);
    // Configured goods take precedence, and the cache is consulted only when there are none.
    if (!KVEditorConfig::ReplenishmentGoods)
    {
        const base::Result<std::vector<DataStruct::GoodsData>> cached = OrderCache::All();
        if (!cached)
            Debug::LogSDK("KVEditor.CheckReplenishment.error = " + cached.error);
        // An unreadable cache counts as an empty one, so after the log the check ends in the
        // failure callback.
        const std::vector<DataStruct::GoodsData> owed = cached.value.value_or(std::vector<DataStruct::GoodsData>{});
        if (!owed.empty())
        {
            // One order is offered per check. With two cached, the second comes up only after the
            // first has been forgotten through DeliverySuc or ReplenishmentSuc.
            if (suc)
                suc(owed.front());
            return;
        }
        if (fail)
            fail("CheckReplenishment fail KVEditorConfig.ReplenishmentGoods = null");
        return;
    }
    // Copied so that the alert answers with these goods even if the setting changes while it is
    // open.
    const DataStruct::GoodsData goods = *KVEditorConfig::ReplenishmentGoods;
    Screens().AlertOK(Screens().Text("sdk_replenishment_tip"), [goods, suc] {
        if (suc)
            suc(goods);
    });
}

void KVEditor::ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail)
{
    KVSDKBase::ReplenishmentSuc(goods, suc, fail);
    const std::vector<DataStruct::GoodsData> owed =
        OrderCache::All().value.value_or(std::vector<DataStruct::GoodsData>{});
    const bool cached = std::any_of(owed.begin(), owed.end(),
                                    [&](const DataStruct::GoodsData& order) { return order.orderId == goods.orderId; });
    // Goods that came from the configuration and not from the cache end here, with no report and
    // neither callback run by this method.
    if (!cached)
        return;
    const auto reported = [orderId = goods.orderId, suc] {
        OrderCache::Forget(orderId);
        if (suc)
            suc();
    };
    if (!KVEditorConfig::IsPaySucReport)
    {
        reported();
        return;
    }
    SetOrderStatus(goods.orderId, KV_OrderStatus::give, reported, fail);
}

void KVEditor::Share(const std::string& location, BoolCallback cb)
{
    KVSDKBase::Share(location, cb);
    if (cb)
        cb(true);
}

void KVEditor::Invite(BoolCallback cb)
{
    KVSDKBase::Invite(cb);
    if (cb)
        cb(true);
}

void KVEditor::QueryInviteData(std::function<void(const std::vector<DataStruct::InviteDataList>&)> cb)
{
    KVSDKBase::QueryInviteData(cb);
    // Gives five made-up friends, ids 0 to 4 named "test0" to "test4", all with the same avatar.
    std::vector<DataStruct::InviteDataList> friends(5);
    for (int id = 0; id < 5; ++id)
    {
        friends[static_cast<std::size_t>(id)].id = id;
        friends[static_cast<std::size_t>(id)].nickName = "test" + std::to_string(id);
        friends[static_cast<std::size_t>(id)].avatar = KVEditorConfig::AvatarUrl;
    }
    if (cb)
        cb(friends);
}

void KVEditor::GetUserInfo(std::function<void(const DataStruct::UserInfo&)> suc, UserInfoFail fail)
{
    KVSDKBase::GetUserInfo(suc, fail);
    DataStruct::UserInfo info;
    info.nickName = "Test NickName";
    info.avatarUrl = KVEditorConfig::AvatarUrl;
    if (suc)
        suc(info);
}

void KVEditor::VibrateShort()
{
    KVSDKBase::VibrateShort();
    if (IsOpenVibrate())
        Debug::LogSDK("KVEditor.VibrateShort");
}

void KVEditor::VibrateLong()
{
    KVSDKBase::VibrateLong();
    if (IsOpenVibrate())
        Debug::LogSDK("KVEditor.VibrateLong");
}

void KVEditor::SaveImageToAlbum(const engine::Texture& texture, Callback suc, TextCallback fail)
{
    KVSDKBase::SaveImageToAlbum(texture, suc, fail);
    KVFileBase* files = KV::File();
    const std::vector<std::uint8_t> png = texture.EncodeToPng();
    // An empty result means the encoding failed; a missing file service takes the same failure
    // path.
    if (!files || png.empty())
    {
        if (fail)
            fail("SaveImageToAlbum: the picture cannot be encoded");
        return;
    }
    if (!files->Save(files->GetRootDirectory() + AlbumFileName(), png))
    {
        if (fail)
            fail("SaveImageToAlbum: the picture cannot be written");
        return;
    }
    if (suc)
        suc();
}

void KVEditor::QuitGame()
{
    Debug::LogSDK("KVEditor.QuitGame");
    engine::Application::RequestQuit();
}

} // namespace KorvelSDK
