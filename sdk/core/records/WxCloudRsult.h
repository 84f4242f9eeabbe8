#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// A WeChat cloud function answer.
struct WxCloudRsult
{
    int code = 0;
    std::string data;
    std::string errMsg;
    std::string message;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
        fields("data", self.data);
        fields("errMsg", self.errMsg);
        fields("message", self.message);
    }
};

} // namespace KorvelSDK::DataStruct
