#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Result.h"
#include "sdk/core/DataStruct.h"
#include "sdk/platform/android/AndroidJavaBridge.h"
#include "sdk/platform/android/HttpHead.h"

namespace KorvelSDK
{

/// Wraps every call into the host's native layer ("com.util.JsUtil", "com.util.JniUtil") and keeps the
/// callbacks of the calls whose answer comes later through AndroidReceiver. A call that fails on the
/// Java side (no such class or method, a thrown exception such as a missing permission) is logged
/// with its label and reported through the caller's failure path at once; it never leaves a caller
/// waiting. Without a bridge (no VM in this process) every call fails that way.
///
/// Pending callbacks are stored before the native call (a host may answer before it returns) and are
/// taken, both of a pair at once, when the answer or the failure comes: each runs at most once.
/// Main thread only.
class AndroidUtil
{
public:
    static constexpr int ACTION_BANNER_SHOW = 2102;
    static constexpr int ACTION_BANNER_HIDE = 2103;
    static constexpr int ACTION_BANNER_RESET = 2203;
    static constexpr int ACTION_AD_REWARD = 2200;
    static constexpr int ACTION_PAY = 100;
    static constexpr int ACTION_LOGIN_SUC = 200;
    static constexpr int ACTION_LOGIN_FAIL = 500;

    using GoodsCallback = std::function<void(const DataStruct::GoodsData&)>;
    using TextCallback = std::function<void(const std::string&)>;
    using LoginCallback = std::function<void(const DataStruct::LoginData&)>;

    /// The process-wide wrapper, made on first use (without a bridge).
    static AndroidUtil& Instance();
    /// Destroys it (releasing the class handles); the next Instance() starts afresh.
    static void Shutdown();

    /// Connects the native layer and looks its classes up once; null disconnects.
    void SetBridge(std::shared_ptr<AndroidJavaBridge> bridge);
    bool HasBridge() const { return _bridge != nullptr; }

    // Pending answers --------------------------------------------------------------------------------
    GoodsCallback PaySuc;
    TextCallback PayFail;
    GoodsCallback ReplenishmentSucAction;
    TextCallback ReplenishmentFailAction;
    LoginCallback LoginSuc;
    TextCallback LoginFail;

    // Value lookups: empty text (or false) on failure -------------------------------------------------
    /// "getChannel" / "getLoginData" of JniUtil (failures on the framework log channel).
    std::string GetLoginData(const std::string& method);
    /// JsUtil "getValue2".
    std::string GetStringValue2(const std::string& key);
    /// JsUtil "getStringValue".
    std::string GetStringValue(const std::string& key);
    /// JniUtil "getStringValue" (true when the host started what the key names).
    bool GetBoolValue(const std::string& key, std::string* error = nullptr);
    /// The native header record, cached once read; nothing when the host gives none (asked again next time).
    std::optional<HttpHead> GetHeader();

    // Actions ------------------------------------------------------------------------------------------
    /// "callAndroid" with a banner action code.
    void CallAndroid(int actionCode);
    /// "showResultAd": `cb(true)` once the host took the request, `cb(false)` when it failed.
    void ShowIntersByFinish(const std::function<void(bool)>& cb);
    /// "showPauseAd", answered as ShowIntersByFinish.
    void ShowIntersByPause(const std::function<void(bool)>& cb);
    /// "showOtherSpotsAd" (through the second JsUtil handle), answered as ShowIntersByFinish.
    void ShowInsterByOther(const std::function<void(bool)>& cb);
    /// "callPay" with 2200; false (logged) when the video could not be started.
    bool ShowReward();
    /// "showSpotsAd" with the layout JSON / "closeSpotsAd".
    void ShowCustomAd(const std::string& layout);
    void HideCustomAd();
    /// Starts a payment: stores the callbacks, then "callPay" with the action id. Action id 2200 is
    /// refused (the host would start a rewarded video). Failures reach `fail` at once.
    void CallPay(int actionId, GoodsCallback suc, TextCallback fail);
    /// "callPayBack" with 1 after a payment's goods were granted; the bridge's error on failure.
    base::Result<> DeliverySuc();
    /// "callPayBack" with 1 after a replenished order's goods were granted.
    base::Result<> ReplenishmentSuc();
    /// Looks for paid, undelivered orders: stores the callbacks, then "gameMain".
    void CheckReplenishment(GoodsCallback suc, TextCallback fail);
    /// Starts the host's own login ("getStringValue" of JniUtil with "loginData"); the answer comes as
    /// code 200 or 500. A host that cannot start it fails at once.
    void NativeLogin(LoginCallback suc, TextCallback fail);
    /// JniUtil "hasPermission": whether the app holds a runtime permission; the reason when the host
    /// cannot tell.
    base::Result<bool> HasPermission(const std::string& permission);
    /// JniUtil "requestPermission": asks the player for it (the answer is the next HasPermission).
    void RequestPermission(const std::string& permission);
    /// JniUtil "scanFile": has the system's media scanner index a new picture.
    base::Result<> ScanFile(const std::string& path);
    /// "Vibrate" for that many milliseconds.
    void Vibrate(int milliseconds);

    AndroidUtil(const AndroidUtil&) = delete;
    AndroidUtil& operator=(const AndroidUtil&) = delete;

private:
    AndroidUtil() = default;

    /// One static call on a class handle; a missing handle or bridge is a failure like any other.
    JavaResult Call(const std::shared_ptr<JavaClass>& type, const std::string& method, JavaReturn returns,
                    const std::vector<JavaArg>& args);
    void ShowInterstitial(const std::shared_ptr<JavaClass>& type, const std::string& method,
                          const std::vector<JavaArg>& args, const std::string& label,
                          const std::function<void(bool)>& cb);

    std::shared_ptr<AndroidJavaBridge> _bridge;
    std::shared_ptr<JavaClass> _JsUtilClass;
    std::shared_ptr<JavaClass> _jniUtilClass;
    /// A second handle on "com.util.JsUtil", used by the "other" interstitial.
    std::shared_ptr<JavaClass> _JniCallClass;
    std::string _classError;
    std::optional<HttpHead> _httpHead;

    static inline std::unique_ptr<AndroidUtil> instance;
};

} // namespace KorvelSDK
