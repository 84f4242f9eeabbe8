#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The body of an order creation ("mini/order/unifyCreateOrder"): the application id (under both
/// spellings the channels use), the goods, the currency, the Base64 of the buyer's details and how
/// many. The server reads all but the application id.
struct CreateOrderForm
{
    FormText appId;
    FormText appid;
    FormText actionId;
    FormText currency;
    FormText userInfo;
    FormText count;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("appId", self.appId);
        fields("appid", self.appid);
        fields("actionId", self.actionId);
        fields("currency", self.currency);
        fields("userInfo", self.userInfo);
        fields("count", self.count);
    }
};

} // namespace KorvelSDK::DataStruct
