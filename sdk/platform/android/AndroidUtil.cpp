/*
 * Turns each operation into one static Java call on a class handle looked up by SetBridge, with
 * Call as the single gate that converts a missing bridge or class into an ordinary failed result.
 * Lookups and interstitials are answered by the call's own return. Payments, order checks and
 * logins instead park a success and failure pair in public members until the answer arrives, and a
 * newer request of the same kind first fails the pair still parked there. The singleton owns the
 * bridge, the handles, the cached header and those pairs.
 */
#include "sdk/platform/android/AndroidUtil.h"

#include <utility>

#include "framework/core/utility/Debug.h"
#include "sdk/core/config/AndroidConfig.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;

constexpr const char* JS_UTIL = "com.util.JsUtil";
constexpr const char* JNI_UTIL = "com.util.JniUtil";

// Takes both callbacks of a pending pair, so that neither can run again, and runs the failure one.
template <class Suc>
void FailPending(Suc& suc, std::function<void(const std::string&)>& fail, const std::string& message)
{
    // Both slots are empty before the callback runs, so a callback that stores a new pair does not
    // have it wiped by this function. An already empty pair makes the whole call a no-op.
    suc = nullptr;
    if (auto taken = std::exchange(fail, nullptr))
        taken(message);
}
} // namespace

AndroidUtil& AndroidUtil::Instance()
{
    // The first use also connects the process's bridge. SetBridge accepts null, in which case the
    // wrapper exists but its calls fail.
    if (!instance)
    {
        instance.reset(new AndroidUtil());
        instance->SetBridge(AndroidJavaBridge::ProcessBridge());
    }
    return *instance;
}

// Drops parked callbacks without running them. A reference obtained from Instance() earlier must
// not be used after this.
void AndroidUtil::Shutdown() { instance.reset(); }

void AndroidUtil::SetBridge(std::shared_ptr<AndroidJavaBridge> bridge)
{
    _bridge = std::move(bridge);
    // Everything derived from the old bridge goes first: handles, cached header and lookup error.
    // Otherwise a switch of bridges could answer from the previous one, and a null bridge would
    // leave stale handles behind.
    _JsUtilClass = _jniUtilClass = _JniCallClass = nullptr;
    _httpHead.reset();
    _classError.clear();
    if (!_bridge)
        return;
    const auto jsUtil = _bridge->FindClass(JS_UTIL);
    if (jsUtil.Ok())
    {
        _JsUtilClass = *jsUtil.value;
        // If only this second lookup fails, _classError stays as it is and just the "other"
        // interstitial is lost; the remaining JsUtil calls keep working.
        const auto jniCall = _bridge->FindClass(JS_UTIL);
        _JniCallClass = jniCall.Ok() ? *jniCall.value : nullptr;
    }
    else
        _classError = jsUtil.error;
    const auto jniUtil = _bridge->FindClass(JNI_UTIL);
    // The two classes are independent: with JsUtil missing and JniUtil found, permission and login
    // calls still go through. Only the first lookup error is kept, so when both are missing the
    // JsUtil message is the one reported for either.
    if (jniUtil.Ok())
        _jniUtilClass = *jniUtil.value;
    else if (_classError.empty())
        _classError = jniUtil.error;
    if (!_classError.empty())
        Debug::LogSDK("AndroidUtil.SetBridge.error = " + _classError);
}

JavaResult AndroidUtil::Call(const std::shared_ptr<JavaClass>& type, const std::string& method, JavaReturn returns,
                             const std::vector<JavaArg>& args)
{
    // The bridge is checked before the handle because without one all handles are null too, and
    // the caller should hear the real cause.
    if (!_bridge)
        return JavaResult::Failure("no native layer in this process");
    if (!type)
        return JavaResult::Failure(_classError.empty() ? "native class missing" : _classError);
    return type->CallStatic(method, returns, args);
}

std::string AndroidUtil::GetLoginData(const std::string& method)
{
    // The text is returned whether or not the call succeeded; KVAndroid::GetOnLineData takes empty
    // text as its sign of failure.
    const JavaResult result = Call(_jniUtilClass, method, JavaReturn::String, {});
    if (!result.ok)
        Debug::LogFM("AndroidUtil.GetLoginData.method = " + method + " error = " + result.error);
    return result.text;
}

std::string AndroidUtil::GetStringValue2(const std::string& key)
{
    const JavaResult result = Call(_JsUtilClass, "getValue2", JavaReturn::String, {key});
    if (!result.ok)
        Debug::LogSDK("AndroidUtil.GetStringValue2.error = " + result.error);
    return result.text;
}

std::string AndroidUtil::GetStringValue(const std::string& key)
{
    const JavaResult result = Call(_JsUtilClass, "getStringValue", JavaReturn::String, {key});
    if (!result.ok)
        Debug::LogSDK("AndroidUtil.GetStringValue.error = " + result.error);
    return result.text;
}

bool AndroidUtil::GetBoolValue(const std::string& key, std::string* error)
{
    // This is the JniUtil method with a boolean return, distinct from the JsUtil method of the
    // same name that GetStringValue calls for text.
    const JavaResult result = Call(_jniUtilClass, "getStringValue", JavaReturn::Bool, {key});
    if (!result.ok)
    {
        Debug::LogSDK("AndroidUtil.GetBoolValue.error = " + result.error);
        // Written only when the call itself failed. A host that answers false leaves the string
        // untouched, which is how NativeLogin tells a refusal from a broken call.
        if (error)
            *error = result.error;
    }
    return result.ok && result.flag;
}

std::optional<HttpHead> AndroidUtil::GetHeader()
{
    if (_httpHead)
        return _httpHead;
    const JavaResult result = Call(_JsUtilClass, "getHeader", JavaReturn::String, {});
    if (!result.ok || result.text.empty())
        return std::nullopt; // asked again next time
    // The header text carries the device identifiers; the log masks them.
    Debug::LogSDK("AndroidUtil.GetHeader.error = " + result.text);
    HttpHead head;
    // Parsed into a local first, so a malformed header never reaches the cache and the next call
    // asks the host again. Once cached, the record is kept until SetBridge or Shutdown.
    if (const auto read = DataStruct::ParseRecord(result.text, head); !read)
    {
        Debug::LogSDK("AndroidUtil.GetHeader.error = " + read.error);
        return std::nullopt;
    }
    _httpHead = head;
    return _httpHead;
}

void AndroidUtil::CallAndroid(int actionCode)
{
    const std::string label = "AndroidUtil.CallAndroid.actionCode = " + std::to_string(actionCode);
    Debug::LogSDK(label);
    if (const JavaResult result = Call(_JsUtilClass, "callAndroid", JavaReturn::Void, {actionCode}); !result.ok)
        Debug::LogSDK(label + " error = " + result.error);
}

void AndroidUtil::ShowInterstitial(const std::shared_ptr<JavaClass>& type, const std::string& method,
                                   const std::vector<JavaArg>& args, const std::string& label,
                                   const std::function<void(bool)>& cb)
{
    const JavaResult result = Call(type, method, JavaReturn::Void, args);
    // An empty label silences the log, as ShowIntersByPause does; the callback still gets false.
    if (!result.ok && !label.empty())
        Debug::LogSDK(label + result.error);
    // The host gives no close message for interstitials: the call's return is the answer.
    if (cb)
        cb(result.ok);
}

void AndroidUtil::ShowIntersByFinish(const std::function<void(bool)>& cb)
{
    ShowInterstitial(_JsUtilClass, "showResultAd", {true, static_cast<float>(AndroidConfig::IntersTop)},
                     "ShowIntersByFinish.error", cb);
}

void AndroidUtil::ShowIntersByPause(const std::function<void(bool)>& cb)
{
    ShowInterstitial(_JsUtilClass, "showPauseAd", {true, static_cast<float>(AndroidConfig::IntersTop)}, "", cb);
}

void AndroidUtil::ShowInsterByOther(const std::function<void(bool)>& cb)
{
    ShowInterstitial(_JniCallClass, "showOtherSpotsAd", {std::string("ShowInsterByOther")}, "ShowInsterByOther.error",
                     cb);
}

// Shares "callPay" with payments, and the id 2200 is what sets it apart. True means only that the
// host accepted the call, not that the video was watched.
bool AndroidUtil::ShowReward()
{
    const JavaResult result = Call(_JsUtilClass, "callPay", JavaReturn::Void, {ACTION_AD_REWARD});
    if (!result.ok)
        Debug::LogSDK("AndroidUtil.ShowReward.error = " + result.error);
    return result.ok;
}

void AndroidUtil::ShowCustomAd(const std::string& layout)
{
    if (const JavaResult result = Call(_JsUtilClass, "showSpotsAd", JavaReturn::Void, {layout}); !result.ok)
        Debug::LogSDK("ShowCustomAd error = " + result.error);
}

void AndroidUtil::HideCustomAd()
{
    if (const JavaResult result = Call(_JsUtilClass, "closeSpotsAd", JavaReturn::Void, {}); !result.ok)
        Debug::LogSDK("HideCustomAd.error = " + result.error);
}

void AndroidUtil::CallPay(int actionId, GoodsCallback suc, TextCallback fail)
{
    // The refusal comes before the stored pair is touched, so a payment already open stays
    // pending.
    if (actionId == ACTION_AD_REWARD)
    {
        // The host reads callPay(2200) as "show a rewarded video", never as a payment.
        const std::string message = "AndroidUtil.CallPay.error = action id 2200 is reserved for rewarded videos";
        Debug::LogSDK(message);
        if (fail)
            fail(message);
        return;
    }
    // A payment still open is given up: its answer could no longer be told from this one's.
    FailPending(PaySuc, PayFail, "AndroidUtil.CallPay.error = replaced by a newer payment");
    // From here the members own the callbacks and the parameters are moved from, so the failure
    // path below must go through FailPending. If the pair was already taken while the call ran,
    // FailPending finds it empty and nothing runs twice.
    PaySuc = std::move(suc);
    PayFail = std::move(fail);
    if (const JavaResult result = Call(_JsUtilClass, "callPay", JavaReturn::Void, {actionId}); !result.ok)
    {
        Debug::LogSDK("AndroidUtil.CallPay.error = " + result.error);
        FailPending(PaySuc, PayFail, result.error);
    }
}

base::Result<> AndroidUtil::DeliverySuc()
{
    // The same native call and argument as in ReplenishmentSuc; only the log label differs between
    // the two.
    const JavaResult result = Call(_JsUtilClass, "callPayBack", JavaReturn::Void, {1});
    if (result.ok)
        return base::Result<>::Success();
    Debug::LogSDK("AndroidUtil.DeliverySuc.error = " + result.error);
    return base::Result<>::Failure(result.error);
}

base::Result<> AndroidUtil::ReplenishmentSuc()
{
    const JavaResult result = Call(_JsUtilClass, "callPayBack", JavaReturn::Void, {1});
    if (result.ok)
        return base::Result<>::Success();
    Debug::LogSDK("AndroidUtil.ReplenishmentSuc.error = " + result.error);
    return base::Result<>::Failure(result.error);
}

void AndroidUtil::CheckReplenishment(GoodsCallback suc, TextCallback fail)
{
    FailPending(ReplenishmentSucAction, ReplenishmentFailAction,
                "AndroidUtil.CheckReplenishment.error = replaced by a newer check");
    ReplenishmentSucAction = std::move(suc);
    ReplenishmentFailAction = std::move(fail);
    // The success callback is not run here: a call that returns normally only means the check has
    // started.
    if (const JavaResult result = Call(_JsUtilClass, "gameMain", JavaReturn::Void, {}); !result.ok)
        FailPending(ReplenishmentSucAction, ReplenishmentFailAction, result.error);
}

void AndroidUtil::NativeLogin(LoginCallback suc, TextCallback fail)
{
    FailPending(LoginSuc, LoginFail, "AndroidUtil.NativeLogin.error = replaced by a newer login");
    LoginSuc = std::move(suc);
    LoginFail = std::move(fail);
    std::string error;
    // Two ways to fail: a broken call fills error and that text is passed on, while a host that
    // answers false leaves it empty and the caller gets "not started".
    if (!GetBoolValue("loginData", &error))
        FailPending(LoginSuc, LoginFail, error.empty() ? "AndroidUtil.NativeLogin.error = not started" : error);
}

base::Result<bool> AndroidUtil::HasPermission(const std::string& permission)
{
    const JavaResult result = Call(_jniUtilClass, "hasPermission", JavaReturn::Bool, {permission});
    // A failed call is kept apart from a plain "not held", so the caller can log why the host
    // could not tell.
    if (!result.ok)
        return base::Result<bool>::Failure(result.error);
    return base::Result<bool>::Success(result.flag);
}

void AndroidUtil::RequestPermission(const std::string& permission)
{
    if (const JavaResult result = Call(_jniUtilClass, "requestPermission", JavaReturn::Void, {permission}); !result.ok)
        Debug::LogSDK("AndroidUtil.RequestPermission.error = " + result.error);
}

base::Result<> AndroidUtil::ScanFile(const std::string& path)
{
    // Failure is returned but not logged here; AndroidSaveToAlbum logs it with its own label.
    const JavaResult result = Call(_jniUtilClass, "scanFile", JavaReturn::Void, {path});
    if (!result.ok)
        return base::Result<>::Failure(result.error);
    return base::Result<>::Success();
}

void AndroidUtil::Vibrate(int milliseconds)
{
    if (const JavaResult result = Call(_JsUtilClass, "Vibrate", JavaReturn::Void, {milliseconds}); !result.ok)
        Debug::LogSDK("AndroidUtil.Vibrate.error = " + result.error);
}

} // namespace KorvelSDK
