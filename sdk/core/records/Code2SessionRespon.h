#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/Code2SessionData.h"

namespace KorvelSDK::DataStruct
{

/// The answer of the WeChat login code exchange.
struct Code2SessionRespon
{
    int code = 0;
    std::string msg;
    std::optional<Code2SessionData> data;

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
