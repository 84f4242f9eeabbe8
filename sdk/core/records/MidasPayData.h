#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// A payment of the WeChat mini-game payment service.
struct MidasPayData
{
    int errcode = 0;
    std::string errmsg;
    std::string bill_no;
    float balance = 0.0f;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("errcode", self.errcode);
        fields("errmsg", self.errmsg);
        fields("bill_no", self.bill_no);
        fields("balance", self.balance);
    }
};

} // namespace KorvelSDK::DataStruct
