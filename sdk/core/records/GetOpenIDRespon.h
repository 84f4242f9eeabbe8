#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/GetOpenIDData.h"

namespace KorvelSDK::DataStruct
{

/// The answer of the open-id query.
struct GetOpenIDRespon
{
    std::optional<GetOpenIDData> data;
    int code = 0;
    std::string msg;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("data", self.data);
        fields("code", self.code);
        fields("msg", self.msg);
    }
};

} // namespace KorvelSDK::DataStruct
