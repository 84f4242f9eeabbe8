#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/QueryOrderStatusData.h"

namespace KorvelSDK::DataStruct
{

/// The answer of an order status query.
struct QueryOrderStatusRespon
{
    int code = 0;
    std::string msg;
    std::optional<QueryOrderStatusData> data;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
        fields("msg", self.msg);
        fields("data", self.data);
    }
};

} // namespace KorvelSDK::DataStruct
