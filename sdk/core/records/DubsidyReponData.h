#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/DubsidyData.h"

namespace KorvelSDK::DataStruct
{

/// The inner envelope of the Kuaishou subsidy answer.
struct DubsidyReponData
{
    std::string msg;
    int code = 0;
    std::optional<DubsidyData> data;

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
