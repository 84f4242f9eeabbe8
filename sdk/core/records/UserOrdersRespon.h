#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/records/UserOrdersData.h"

namespace KorvelSDK::DataStruct
{

/// The player's orders.
struct UserOrdersRespon
{
    std::string msg;
    int code = 0;
    std::optional<std::vector<UserOrdersData>> data;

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
