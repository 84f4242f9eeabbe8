#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// One entry of "currLvInfo" in the buyer's details of an order: the level mode, the level and the
/// moment ("start").
struct CurrLvInfo
{
    std::string model;
    std::string lv;
    std::string dec;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("model", self.model);
        fields("lv", self.lv);
        fields("dec", self.dec);
    }
};

} // namespace KorvelSDK::DataStruct
