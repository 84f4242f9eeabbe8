#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/LoginData.h"

namespace KorvelSDK::DataStruct
{

/// The answer envelope of the online-data request and of the native login: code 200 means success.
struct LoginRepon
{
    int code = 0;
    std::string msg;
    std::optional<LoginData> data;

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
