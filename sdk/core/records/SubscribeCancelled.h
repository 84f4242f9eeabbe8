#pragma once

#include <cstdint>

namespace KorvelSDK::DataStruct
{

/// The data of a cancel's answer: how many scheduled messages of the template were removed.
struct SubscribeCancelled
{
    std::int64_t cancelled = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("cancelled", self.cancelled);
    }
};

} // namespace KorvelSDK::DataStruct
