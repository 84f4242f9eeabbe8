#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The body of an order creation ("mini/order/unifyCreateOrder") as the server reads it: the goods,
/// how many, the currency and the Base64 of the buyer's details.
struct CreateOrderForm
{
    FormText actionId;
    FormText count;
    FormText currency;
    FormText userInfo;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("actionId", self.actionId);
        fields("count", self.count);
        fields("currency", self.currency);
        fields("userInfo", self.userInfo);
    }
};

} // namespace KorvelSDK::DataStruct
