#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The state of one order.
struct QueryOrderStatusData
{
    std::string payCode;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("payCode", self.payCode);
    }
};

} // namespace KorvelSDK::DataStruct
