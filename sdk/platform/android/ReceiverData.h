#pragma once

#include <optional>
#include <string>

#include "sdk/core/DataStruct.h"

namespace KorvelSDK
{

/// One answer of the native layer to "androidReceiverObj" ("ReceiverResult"), as JSON.
struct ReceiverData
{
    /// The action code the answer is for (2200 video, 100 payment, 200/500 login).
    int code = -1;
    /// The outcome; its meaning depends on the code.
    int flag = -1;
    /// The paid item.
    int action_id = -1;
    /// The server's order number.
    std::string orderSn;
    int price = 0;
    std::optional<DataStruct::LoginData> logindata;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
        fields("flag", self.flag);
        fields("action_id", self.action_id);
        fields("orderSn", self.orderSn);
        fields("price", self.price);
        fields("logindata", self.logindata);
    }
};

} // namespace KorvelSDK
