#pragma once

#include "sdk/core/records/FormText.h"

namespace korvel::server
{

/// The console's request for a new redeem code: the code, the goods it grants, how many, and how
/// many players may use it (the two counts as JSON whole numbers).
struct ConsoleRedeemCodeForm
{
    KorvelSDK::DataStruct::FormText code;
    KorvelSDK::DataStruct::FormText goodsName;
    KorvelSDK::DataStruct::FormText goodsNum;
    KorvelSDK::DataStruct::FormText usesAllowed;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
        fields("goodsName", self.goodsName);
        fields("goodsNum", self.goodsNum);
        fields("usesAllowed", self.usesAllowed);
    }
};

} // namespace korvel::server
