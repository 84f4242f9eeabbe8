#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// A purchasable item and, once paid, the paid order.
struct GoodsData
{
    /// Price in the server's currency.
    float price = 0.0f;
    /// Item identifier on the publisher's server.
    int actionId = 0;
    std::string name;
    /// The server's order number.
    std::string orderId;
    /// Store receipt (iOS).
    std::string receipt;
    /// Store transaction identifier (iOS).
    std::string transactionId;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("price", self.price);
        fields("actionId", self.actionId);
        fields("name", self.name);
        fields("orderId", self.orderId);
        fields("receipt", self.receipt);
        fields("transactionId", self.transactionId);
    }
};

} // namespace KorvelSDK::DataStruct
