#pragma once

#include <cstdint>

namespace KorvelSDK::DataStruct
{

/// The data of a tracking answer: how many events of the batch the service took.
struct TrackAccepted
{
    std::int64_t accepted = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("accepted", self.accepted);
    }
};

} // namespace KorvelSDK::DataStruct
