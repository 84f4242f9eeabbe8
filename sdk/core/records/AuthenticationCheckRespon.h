#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/AuthenticationCheckData.h"

namespace KorvelSDK::DataStruct
{

/// The answer of the real-name check.
struct AuthenticationCheckRespon
{
    std::string msg;
    int code = 0;
    std::optional<AuthenticationCheckData> data;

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
