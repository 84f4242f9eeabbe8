#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// One count rule of the interstitial spacing: show on every rate-th request from a level on.
struct SpotOnlineDetail
{
    /// Show on every rate-th request.
    int rate = 3;
    std::string name;
    /// Lowest level at which the rule lets an interstitial through.
    int index = 1;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("rate", self.rate);
        fields("name", self.name);
        fields("index", self.index);
    }
};

} // namespace KorvelSDK::DataStruct
