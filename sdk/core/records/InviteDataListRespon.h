#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/records/InviteDataList.h"

namespace KorvelSDK::DataStruct
{

/// The invited friends.
struct InviteDataListRespon
{
    int code = 0;
    std::string msg;
    std::optional<std::vector<InviteDataList>> data;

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
