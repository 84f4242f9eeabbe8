#pragma once

#include <memory>

#include "sdk/core/DataStruct.h"
#include "sdk/core/KVSDKBase.h"

namespace KorvelSDK
{

class KVSDKManager;

/// The SDK's guard around payments: refuses a payment while another is open (the paying flag, set
/// until the delivery is reported), offers the free mode of development, shows the loading overlay
/// while the platform works, and hands the orders, deliveries and replenishment checks to the platform
/// component. KVSDKManager forwards its payment operations here.
class PaymentGuard
{
public:
    using Callback = KVSDKBase::Callback;
    using TextCallback = KVSDKBase::TextCallback;
    using GoodsCallback = KVSDKBase::GoodsCallback;

    explicit PaymentGuard(KVSDKManager& manager) : manager(manager) {}
    PaymentGuard(const PaymentGuard&) = delete;
    PaymentGuard& operator=(const PaymentGuard&) = delete;

    void CallPay(int actionId, GoodsCallback suc, TextCallback fail);
    void DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail);
    void CheckReplenishment(GoodsCallback suc, TextCallback fail);
    void ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail);
    bool IsPaying() const { return _isPaying; }

private:
    void Answer(const std::string& request, const std::string& result);

    KVSDKManager& manager;
    bool _isPaying = false;
    // A payment or replenishment check was handed to the platform and has no answer yet.
    bool _awaitingPlatform = false;
    /// Pending answers hold this weakly and are dropped once the guard (with its manager) is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace KorvelSDK
