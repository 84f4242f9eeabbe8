#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/SubsidyLevel.h"
#include "sdk/core/records/RecordMap.h"

namespace KorvelSDK::DataStruct
{

/// The Kuaishou subsidy offer: whether there is one and its levels by price text.
struct DubsidyData
{
    bool hasSubsidy = false;
    std::optional<RecordDictionary<SubsidyLevel>> subsidyLevels;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("hasSubsidy", self.hasSubsidy);
        fields("subsidyLevels", self.subsidyLevels);
    }
};

} // namespace KorvelSDK::DataStruct
