/*
 * Carries a purchase from order to delivery report by passing each step to the platform component
 * and tracking progress in two flags. CallPay sets both; a successful answer clears only
 * _awaitingPlatform, and a later successful DeliverySuc clears _isPaying, so the caller must
 * report delivery before it can pay again. If that report fails, CheckReplenishment is the way
 * back: its answer, good or bad, clears both flags. The platform's answers may come after the
 * guard is destroyed, so the callbacks that touch its state test a weak token first.
 */
#include "sdk/core/PaymentGuard.h"

#include "framework/core/utility/Debug.h"
#include "sdk/core/AnswerOnce.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

// Only CallPay reports through here; deliveries and replenishment checks raise no requestMade.
void PaymentGuard::Answer(const std::string& request, const std::string& result)
{
    manager.requestMade.Invoke(request, result);
}

// The checks run in a fixed order: platform component, free mode, open payment, platform's pay
// switch. Only a request that passes them all sets the flags, so a refusal leaves the state of a
// payment already under way untouched.
void PaymentGuard::CallPay(int actionId, GoodsCallback suc, TextCallback fail)
{
    Debug::LogSDK("CallPay.actionId " + std::to_string(actionId));
    // Capturing by reference is fine because the lambda is only called before this method returns,
    // and before `fail` is copied into the platform's callback.
    const auto refuse = [&](const std::string& reason) {
        Answer("pay", "refused: " + reason);
        if (fail)
            fail(reason);
    };
    if (!manager._SDK)
    {
        Debug::LogSDK(KVSDKManager::NOT_INITIALIZED);
        refuse(KVSDKManager::NOT_INITIALIZED);
        return;
    }
    // Free mode answers before the paying flag is looked at and never sets it, so repeated free
    // payments are not refused with "IsPaying".
    if (SDKConfig::FreePayInEffect())
    {
        DataStruct::GoodsData goods;
        goods.actionId = actionId;
        if (suc)
            suc(goods);
        SDKEvent::PaySuc.Invoke(goods);
        Answer("pay", "ok");
        return;
    }
    if (_isPaying)
    {
        Debug::LogSDK("CallPay.IsPaying = True");
        refuse("IsPaying");
        return;
    }
    if (!manager._SDK->IsOpenPay())
    {
        Debug::LogSDK("CallPay.IsOpenPay = false");
        refuse("IsOpenPay = false");
        return;
    }
    if (SDKConfig::ShowLoadingWhenCallPay)
        manager.Screens().ShowLoading(KVSDKManager::LOADING_TIMEOUT);
    // Both flags are set before the platform is called because it may answer at once; set
    // afterwards, they would overwrite what the answer had cleared and block later payments.
    _isPaying = true;
    _awaitingPlatform = true;
    // One flag is shared by the success and failure wrappers, so the two count as a single answer.
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    manager._SDK->CallPay(
        actionId,
        AnswerOnce<const DataStruct::GoodsData&>(answered, "CallPay",
                                                 GoodsCallback([this, living, suc](const DataStruct::GoodsData& goods) {
                                                     // _isPaying stays true here: the order is paid but
                                                     // not delivered. _awaitingPlatform is cleared before
                                                     // `suc` runs, so a replenishment check made from
                                                     // inside it is not refused.
                                                     if (!living.expired())
                                                         _awaitingPlatform = false;
                                                     if (suc)
                                                         suc(goods);
                                                     // Tested a second time because `suc` is the game's
                                                     // code and may shut the manager down; `this` must
                                                     // not be used after that.
                                                     if (living.expired())
                                                         return;
                                                     manager.Screens().HideLoading();
                                                     Answer("pay", "ok");
                                                 })),
        AnswerOnce<const std::string&>(answered, "CallPay",
                                       TextCallback([this, living, fail](const std::string& message) {
                                           // No goods are owed after a failed payment, so both
                                           // flags drop and a new CallPay can pass.
                                           if (!living.expired())
                                               _isPaying = _awaitingPlatform = false;
                                           if (fail)
                                               fail(message);
                                           if (living.expired())
                                               return;
                                           manager.Screens().HideLoading();
                                           Answer("pay", "failed");
                                       })));
}

void PaymentGuard::DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail)
{
    if (SDKConfig::FreePayInEffect())
    {
        if (suc)
            suc(goods);
        SDKEvent::DeliverySuc.Invoke(goods);
        return;
    }
    if (!manager._SDK)
    {
        if (fail)
            fail(KVSDKManager::NOT_INITIALIZED);
        return;
    }
    if (SDKConfig::ShowLoadingWhenCallPay)
        manager.Screens().ShowLoading(KVSDKManager::LOADING_TIMEOUT);
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    manager._SDK->DeliverySuc(
        goods,
        AnswerOnce<const DataStruct::GoodsData&>(answered, "DeliverySuc",
                                                 GoodsCallback([this, living, suc](const DataStruct::GoodsData& paid) {
                                                     // Only a successful report clears the flag. After a
                                                     // failed one CallPay keeps answering "IsPaying"
                                                     // until another report succeeds or a replenishment
                                                     // check is answered.
                                                     if (!living.expired())
                                                         _isPaying = false;
                                                     if (suc)
                                                         suc(paid);
                                                     if (living.expired())
                                                         return;
                                                     // The flush follows `suc`, so that what the game
                                                     // granted there can be part of the saved archive.
                                                     IArchivesManager::Instance().Flash();
                                                     manager.Screens().HideLoading();
                                                 })),
        AnswerOnce<const std::string&>(answered, "DeliverySuc", TextCallback(fail)));
}

void PaymentGuard::CheckReplenishment(GoodsCallback suc, TextCallback fail)
{
    if (!manager._SDK)
    {
        if (fail)
            fail(KVSDKManager::NOT_INITIALIZED);
        return;
    }
    // A check while the platform is still to answer a payment (or another check) would clear the
    // paying flag under it; a paid order whose delivery report failed is what the check is for.
    if (_awaitingPlatform)
    {
        Debug::LogSDK("CheckReplenishment.IsPaying = True");
        if (fail)
            fail("IsPaying");
        return;
    }
    // Taking the paying flag as well makes CallPay refuse while the check runs. Example: after a
    // failed delivery report the flags are paying = true, awaiting = false; the check passes, sets
    // both to true, and its answer leaves both false.
    _isPaying = true;
    _awaitingPlatform = true;
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    manager._SDK->CheckReplenishment(
        AnswerOnce<const DataStruct::GoodsData&>(answered, "CheckReplenishment",
                                                 GoodsCallback([this, living, suc](const DataStruct::GoodsData& goods) {
                                                     if (!living.expired())
                                                         _isPaying = _awaitingPlatform = false;
                                                     if (suc)
                                                         suc(goods);
                                                 })),
        AnswerOnce<const std::string&>(answered, "CheckReplenishment",
                                       TextCallback([this, living, fail](const std::string& message) {
                                           if (!living.expired())
                                               _isPaying = _awaitingPlatform = false;
                                           if (fail)
                                               fail(message);
                                       })));
}

// Changes no flag, since the answer to CheckReplenishment has already cleared them. The callbacks
// go to the platform unwrapped and hold no reference to the guard.
void PaymentGuard::ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail)
{
    if (!manager._SDK)
    {
        if (fail)
            fail(KVSDKManager::NOT_INITIALIZED);
        return;
    }
    manager._SDK->ReplenishmentSuc(goods, std::move(suc), std::move(fail));
}

} // namespace KorvelSDK
