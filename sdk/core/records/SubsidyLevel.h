/*
 * Holds one subsidy entry, with Visit naming each field once for reading and writing. ratio
 * accepts any JSON number, while the five integer fields refuse a fraction such as 2.5, which
 * fails the read of the whole record.
 */
#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// One Kuaishou subsidy level.
struct SubsidyLevel
{
    int buyQuantity = 0;
    std::string subsidyType;
    int subsidyMoney = 0;
    int money = 0;
    int subsidyRatioId = 0;
    int subsidyAfterMoney = 0;
    float ratio = 0.0f;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("buyQuantity", self.buyQuantity);
        fields("subsidyType", self.subsidyType);
        fields("subsidyMoney", self.subsidyMoney);
        fields("money", self.money);
        fields("subsidyRatioId", self.subsidyRatioId);
        fields("subsidyAfterMoney", self.subsidyAfterMoney);
        fields("ratio", self.ratio);
    }
};

} // namespace KorvelSDK::DataStruct
