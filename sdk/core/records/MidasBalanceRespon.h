#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/MidasBalanceData.h"

namespace KorvelSDK::DataStruct
{

/// The balance answer of the WeChat mini-game payment service (nothing here requests it).
struct MidasBalanceRespon
{
    std::optional<MidasBalanceData> data;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("data", self.data);
    }
};

} // namespace KorvelSDK::DataStruct
