#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// An open id.
struct GetOpenIDData
{
    std::string openId;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("openId", self.openId);
    }
};

} // namespace KorvelSDK::DataStruct
