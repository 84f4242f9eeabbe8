/*
 * Holds the order details that CreateOrderRespon carries in its optional data, with Visit tying
 * each member to its JSON key.
 */
#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// A created order as the server returns it.
struct CreateOrderData
{
    float price = 0.0f;
    int actionId = 0;
    std::string orderId;
    std::string zone_id;
    std::string os;
    std::string currency_type;
    // Kept apart from orderId under its own key; neither is filled from the other here.
    std::string orderSn;
    std::string sign;
    // Text, unlike price, so it needs converting before any arithmetic.
    std::string buy_quantity;
    std::string third_party_trade_no;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("price", self.price);
        fields("actionId", self.actionId);
        fields("orderId", self.orderId);
        fields("zone_id", self.zone_id);
        fields("os", self.os);
        fields("currency_type", self.currency_type);
        fields("orderSn", self.orderSn);
        fields("sign", self.sign);
        fields("buy_quantity", self.buy_quantity);
        fields("third_party_trade_no", self.third_party_trade_no);
    }
};

} // namespace KorvelSDK::DataStruct
