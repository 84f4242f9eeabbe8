#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/GoodsData.h"

namespace KorvelSDK::DataStruct
{

/// The answer of the goods query.
struct QueryGameGoodRespon
{
    std::string msg;
    int code = 0;
    std::optional<GoodsData> data;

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
