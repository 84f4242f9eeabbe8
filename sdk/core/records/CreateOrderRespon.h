#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/CreateOrderData.h"

namespace KorvelSDK::DataStruct
{

/// The answer of the order creation.
struct CreateOrderRespon
{
    std::string msg;
    int code = 0;
    std::optional<CreateOrderData> data;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
        fields("data", self.data);
    }
};

} // namespace KorvelSDK::DataStruct
