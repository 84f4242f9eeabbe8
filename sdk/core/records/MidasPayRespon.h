#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/MidasPayData.h"

namespace KorvelSDK::DataStruct
{

/// The payment answer of the WeChat mini-game payment service (nothing here requests it).
struct MidasPayRespon
{
    int code = 0;
    std::string msg;
    std::optional<MidasPayData> data;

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
