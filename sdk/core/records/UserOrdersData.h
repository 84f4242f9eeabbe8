#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// One order of the player.
struct UserOrdersData
{
    std::string orderSn;
    std::string openid;
    std::string actionName;
    int price = 0;
    int actionId = 0;
    /// A KV_OrderStatus value.
    int status = 0;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("orderSn", self.orderSn);
        fields("openid", self.openid);
        fields("actionName", self.actionName);
        fields("price", self.price);
        fields("actionId", self.actionId);
        fields("status", self.status);
    }
};

} // namespace KorvelSDK::DataStruct
