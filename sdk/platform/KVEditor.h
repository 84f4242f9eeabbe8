#pragma once

#include "engine/core/Ref.h"
#include "sdk/core/KVSDKBase.h"

namespace engine
{
class SceneObject;
}

namespace KorvelSDK
{

/// The platform component of a development machine (and of desktop builds, where no native layer
/// exists): advertisements are the framework's alerts that the player confirms or cancels, the
/// banner is a picture over the screen, payments create a real order on the publisher's server and
/// then pretend that the player paid (a paid order stays in OrderCache until its delivery is
/// reported, so the replenishment check finds it after a failed report), and album pictures are PNG files in the save folder. Its
/// settings are KVEditorConfig. See KVSDKBase for the contract of each operation.
class KVEditor : public KVSDKBase
{
public:
    /// The banner picture's template.
    static constexpr const char* BANNER_PATH = "SDKWidgets/BannerImage";
    /// The alert texts of the simulated advertisements.
    static constexpr const char* INTERS_TEXT = "show inters ad";
    static constexpr const char* REWARD_TEXT = "show reward ad";

    KVEditor() = default;
    ~KVEditor() override;
    KVEditor(const KVEditor&) = delete;
    KVEditor& operator=(const KVEditor&) = delete;

    std::string GetOpenId() override;
    bool IsPrivacy() override;
    bool IsArchive() override;
    bool IsOpenPay() override;
    void GetOnLineDataSuc(Callback suc, TextCallback fail) override;
    void ShowBanner(const KVRect& rect) override;
    void HideBanner() override;
    /// The picture's height on screen while it is shown.
    float GetBannerHeight() const override;
    void ShowInters(BoolCallback cb, const std::string& scene) override;
    void ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene) override;
    void ShowIntersByPause(int level, BoolCallback cb, const std::string& scene) override;
    void ShowInsterByOther(int level, BoolCallback cb, const std::string& scene) override;
    void ShowReward(const std::string& scene, Callback suc, Callback fail) override;
    void CallPay(int actionId, GoodsCallback suc, TextCallback fail) override;
    void DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail) override;
    /// The configured ReplenishmentGoods (after the tip alert), else the oldest paid order whose
    /// delivery report failed (OrderCache), else a failure.
    void CheckReplenishment(GoodsCallback suc, TextCallback fail) override;
    /// Reports a cached order as delivered (when IsPaySucReport) and forgets it; other goods only log.
    void ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail) override;
    void Share(const std::string& location, BoolCallback cb) override;
    void Invite(BoolCallback cb) override;
    void QueryInviteData(std::function<void(const std::vector<DataStruct::InviteDataList>&)> cb) override;
    void GetUserInfo(std::function<void(const DataStruct::UserInfo&)> suc, UserInfoFail fail) override;
    void VibrateShort() override;
    void VibrateLong() override;
    void SaveImageToAlbum(const engine::Texture& texture, Callback suc, TextCallback fail) override;
    /// On a desktop the game is the application: the request ends the run after the current frame.
    void QuitGame() override;

    /// Creates an order on the server ("mini/order/unifyCreateOrder"); `fail` gets the answer text,
    /// the parse error or the transport's text.
    void CreateOrder(int actionId, std::function<void(const DataStruct::CreateOrderData&)> suc,
                     TextCallback fail);
    /// The simulated banner, once shown.
    engine::SceneObject* GetBannerObject() const { return _bannerGo.Get(); }

private:
    /// The alert of a simulated interstitial: OK answers the stored callback and closes it.
    void ShowIntersAlert(const std::string& text);
    /// The banner picture on a canvas of its own, above every alert; null (and logged) when its
    /// template is missing.
    engine::SceneObject* MakeBanner();
    void CompletePayment(int actionId, const DataStruct::CreateOrderData& order, const GoodsCallback& suc,
                         const TextCallback& fail);

    engine::Ref<engine::SceneObject> _bannerGo;
    engine::Ref<engine::SceneObject> _bannerCanvas;
};

} // namespace KorvelSDK
