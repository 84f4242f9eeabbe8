#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/DubsidyReponData.h"

namespace KorvelSDK::DataStruct
{

/// The Kuaishou subsidy answer.
struct DubsidyRepon
{
    std::string msg;
    int code = 0;
    std::optional<DubsidyReponData> data;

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
