/*
 * Turns one JSON answer from the native layer into a call of the callback stored for it. The
 * answer's code picks reward, payment or login, and its flag or login data then picks the outcome.
 * Reward pairs wait in the SDK component, the others in AndroidUtil. A handler empties a pair
 * before running either half, so a repeated answer finds nothing. Rewards and successful payments
 * also raise an SDKEvent after the callback.
 */
#include "sdk/platform/android/AndroidReceiver.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/platform/android/AndroidUtil.h"

namespace KorvelSDK
{
namespace
{
using KorvelFramework::Utility::Debug;

// Fills just these three fields from the answer; the rest of GoodsData keeps its defaults.
DataStruct::GoodsData PaidGoods(const ReceiverData& data)
{
    DataStruct::GoodsData goods;
    goods.actionId = data.action_id;
    goods.price = static_cast<float>(data.price);
    goods.orderId = data.orderSn;
    return goods;
}

// Takes both callbacks of a pending pair; true when something was waiting.
template <class Suc, class Fail>
bool TakePair(Suc& suc, Fail& fail, Suc& takenSuc, Fail& takenFail)
{
    // Emptying the stored pair before anything runs lets a callback start a new call of the same
    // kind without its fresh pair being wiped afterwards.
    takenSuc = std::exchange(suc, nullptr);
    takenFail = std::exchange(fail, nullptr);
    return takenSuc || takenFail;
}
} // namespace

AndroidReceiver::AndroidReceiver(KVSDKBase* sdk) : _sdk(sdk) {}

void AndroidReceiver::OnCreate() { GetSceneObject().SetKeepAcrossScenes(true); }

void AndroidReceiver::OnNativeMessage(const std::string& method, const std::string& text)
{
    if (method == "ReceiverResult")
        ReceiverResult(text);
    else
        Debug::LogSDK("AndroidReceiver.error = unknown method " + method);
}

void AndroidReceiver::ReceiverResult(const std::string& text)
{
    Debug::LogSDK("AndroidReceiver.ReceiverResult.json = " + text);
    ReceiverData data;
    if (const auto read = DataStruct::ParseRecord(text, data); !read)
    {
        const std::string message = "AndroidReceiver.ReceiverResult.error = " + read.error;
        Debug::LogSDK(message);
        // Unreadable text cannot tell which call it answered, so no single pair can be chosen.
        FailEveryPending(message);
        return;
    }
    switch (data.code)
    {
    case AndroidUtil::ACTION_AD_REWARD: OnReward(data); break;
    case AndroidUtil::ACTION_PAY: OnPay(data); break;
    case AndroidUtil::ACTION_LOGIN_SUC:
    case AndroidUtil::ACTION_LOGIN_FAIL: OnLogin(data); break;
    default: Ignore(data, "no such code"); break;
    }
}

void AndroidReceiver::OnReward(const ReceiverData& data)
{
    KVSDKBase* sdk = _sdk.Get();
    KVSDKBase::Callback suc;
    KVSDKBase::Callback fail;
    // The test for sdk comes first, so the pair is reached only while the component exists.
    if (!sdk || !TakePair(sdk->RewardAdSuc, sdk->RewardAdFail, suc, fail))
        return Ignore(data, "no call waits for this answer");
    // Set before the callback runs, so code called from it already sees this answer's outcome. Any
    // flag other than 1 counts as not rewarded.
    sdk->IsRewardSuc = data.flag == 1;
    if (sdk->IsRewardSuc && suc)
        suc();
    else if (!sdk->IsRewardSuc && fail)
        fail();
    // Reads the flag from the answer rather than from sdk, so the event does not depend on what
    // the callback did to the component.
    SDKEvent::RewardClose.Invoke(data.flag == 1);
}

void AndroidReceiver::OnPay(const ReceiverData& data)
{
    AndroidUtil& util = AndroidUtil::Instance();
    AndroidUtil::GoodsCallback suc;
    AndroidUtil::TextCallback fail;
    // Flags 0 and 1 answer a payment; 2 and 3 the replenishment check. Each answers only its own.
    const bool payment = data.flag == 0 || data.flag == 1;
    const bool replenishment = data.flag == 2 || data.flag == 3;
    if (!payment && !replenishment)
        return Ignore(data, "no such flag");
    // Flag 3, for example, takes the replenishment pair and ends in the default case below, while
    // a payment still waiting keeps its own pair. An unknown flag such as 7 has already returned,
    // with both pairs untouched.
    if ((payment && !TakePair(util.PaySuc, util.PayFail, suc, fail)) ||
        (replenishment && !TakePair(util.ReplenishmentSucAction, util.ReplenishmentFailAction, suc, fail)))
        return Ignore(data, "no call waits for this answer");
    switch (data.flag)
    {
    case 0:
        if (fail)
            fail("pay fail");
        break;
    case 1:
    {
        const DataStruct::GoodsData goods = PaidGoods(data);
        if (suc)
            suc(goods);
        // Raised even when no success callback was stored, as long as the pair held a failure
        // callback.
        SDKEvent::PaySuc.Invoke(goods);
        break;
    }
    case 2:
        // The replenishment path alone: raising PaySuc too would let the goods be granted twice.
        if (suc)
            suc(PaidGoods(data));
        break;
    // Only flag 3 gets here, since the check above turned away everything outside 0 to 3.
    default:
        if (fail)
            fail("AndroidReceiver.ReplenishmentFail");
        break;
    }
}

void AndroidReceiver::OnLogin(const ReceiverData& data)
{
    AndroidUtil& util = AndroidUtil::Instance();
    AndroidUtil::LoginCallback suc;
    AndroidUtil::TextCallback fail;
    if (!TakePair(util.LoginSuc, util.LoginFail, suc, fail))
        return Ignore(data, "no call waits for this answer");
    // A success code without login data counts as a failure, with its own text, so the success
    // callback never has to handle missing data.
    if (data.code == AndroidUtil::ACTION_LOGIN_SUC && data.logindata)
    {
        if (suc)
            suc(*data.logindata);
    }
    else if (fail)
        fail(data.code == AndroidUtil::ACTION_LOGIN_SUC ? "ReceiverData.logindata = null" : "AndroidReceiver.OnLoginFail");
}

void AndroidReceiver::FailEveryPending(const std::string& message)
{
    AndroidUtil& util = AndroidUtil::Instance();
    AndroidUtil::GoodsCallback goodsSuc;
    AndroidUtil::TextCallback fail;
    if (TakePair(util.PaySuc, util.PayFail, goodsSuc, fail) && fail)
        fail(message);
    // Reusing fail is fine because TakePair overwrites it with this pair's callback, or with null.
    if (TakePair(util.ReplenishmentSucAction, util.ReplenishmentFailAction, goodsSuc, fail) && fail)
        fail(message);
    AndroidUtil::LoginCallback loginSuc;
    if (TakePair(util.LoginSuc, util.LoginFail, loginSuc, fail) && fail)
        fail(message);
    KVSDKBase::Callback rewardSuc;
    KVSDKBase::Callback rewardFail;
    if (KVSDKBase* sdk = _sdk.Get(); sdk && TakePair(sdk->RewardAdSuc, sdk->RewardAdFail, rewardSuc, rewardFail))
    {
        sdk->IsRewardSuc = false;
        if (rewardFail)
            rewardFail();
        SDKEvent::RewardClose.Invoke(false);
    }
}

void AndroidReceiver::Ignore(const ReceiverData& data, const char* reason)
{
    Debug::LogSDK("AndroidReceiver.ReceiverResult.ignored = code " + std::to_string(data.code) + " flag " +
                  std::to_string(data.flag) + ": " + reason);
}

} // namespace KorvelSDK
