#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/platform/android/AndroidJavaBridge.h"

namespace KorvelSDK
{

class AndroidReceiver;

/// The platform component on Android: every operation goes to the host's native layer through
/// AndroidUtil, and the answers come back through AndroidReceiver on "androidReceiverObj". Where no
/// VM is attached (a desktop build that selects it) every native call fails cleanly: failure callbacks
/// run at once and lookups give empty text.
///
/// Each callback runs at most once; a call the host cannot make (missing method or permission) fails at
/// once instead of leaving its caller waiting. Destroying the component shuts AndroidUtil and
/// AndroidSaveToAlbum down with it (their pending callbacks belong to it).
class KVAndroid : public KVSDKBase
{
public:
    /// Uses the process's bridge (AndroidJavaBridge::ProcessBridge) unless another one is given.
    explicit KVAndroid(std::shared_ptr<AndroidJavaBridge> bridge = nullptr);

    /// The screen is read from engine::Device; the layout the custom advertisement is placed by.
    static std::string GetCustomJson(float sizeX, float sizeY, float posX, float posY);

    /// See KVSDKBase::Init; also makes the receiver object.
    void Init() override;
    std::string GetUMID() override;
    /// The native header's uuid; the SDK's own device identifier when the host gives none, so no two
    /// players share an empty one.
    std::string GetUUID() override;
    std::string GetPlatformString() override;
    std::string GetPlatform() override;
    std::string GetOpenId() override;
    int GetGameVersion() override;
    bool IsPrivacy() override;
    bool IsRealName() override;
    /// Reads the native login answer at once; `fail` gets the text, "AndroidUtil.GetLoginData == null"
    /// or the parse error.
    void GetOnLineData(Callback suc, TextCallback fail) override;
    void GetOnLineDataSuc(Callback suc, TextCallback fail) override;

    void ShowBanner(const KVRect& rect) override;
    void HideBanner() override;
    void ResetBanner() override;
    /// See KVSDKBase::ShowInters; `cb(true)` once the host took it, `cb(false)` when it could not.
    void ShowInters(BoolCallback cb, const std::string& scene) override;
    void ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene) override;
    void ShowIntersByPause(int level, BoolCallback cb, const std::string& scene) override;
    void ShowInsterByOther(int level, BoolCallback cb, const std::string& scene) override;
    /// The answer comes as code 2200; a video the host cannot start fails at once.
    void ShowReward(const std::string& scene, Callback suc, Callback fail) override;
    void ShowReward(const std::string& scene, Callback suc, Callback fail, bool isInters) override;
    void ShowCustomAd(float sizeX, float sizeY, float posX, float posY) override;
    void HideCustomAd() override;

    /// With a game configuration: its isOpenPay is 0; without: AndroidConfig.IsOpenPayDefault.
    bool IsOpenPay() override;
    /// The answer comes as code 100 flag 1 (paid) or 0 (failed, "pay fail"). Action id 2200 is refused.
    void CallPay(int actionId, GoodsCallback suc, TextCallback fail) override;
    /// "callPayBack" with 1: `suc(goods)` once it went through, otherwise `fail` with the error; never both.
    void DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail) override;
    /// The answer comes as code 100 flag 2 (an order to grant) or 3 ("AndroidReceiver.ReplenishmentFail").
    void CheckReplenishment(GoodsCallback suc, TextCallback fail) override;
    void ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail) override;

    void VibrateShort() override;
    void VibrateLong() override;
    /// From the configuration's isAgeApp: 0..3 give 16, 8, 12, 16; 100 gives 0; anything else 16.
    int GetAge() override;
    void SaveImageToAlbum(const engine::Texture& texture, Callback suc, TextCallback fail) override;

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::SceneObject> _receiverObject;
};

} // namespace KorvelSDK
