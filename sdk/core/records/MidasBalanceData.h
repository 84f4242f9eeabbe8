#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// A balance of the WeChat mini-game payment service.
struct MidasBalanceData
{
    int balance = 0;
    int errcode = 0;
    int code = 0;
    std::string errmsg;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("balance", self.balance);
        fields("errcode", self.errcode);
        fields("code", self.code);
        fields("errmsg", self.errmsg);
    }
};

} // namespace KorvelSDK::DataStruct
