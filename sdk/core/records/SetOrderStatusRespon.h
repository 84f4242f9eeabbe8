#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The answer of the order status report.
struct SetOrderStatusRespon
{
    int code = 0;
    std::string msg;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
        fields("msg", self.msg);
    }
};

} // namespace KorvelSDK::DataStruct
