#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/core/records/SpotOnlineDetail.h"

namespace KorvelSDK::DataStruct
{

/// The interstitial spacing rules of the server.
struct SpotOnlineData
{
    /// Minimum seconds between interstitials; 12 or more selects the time rule.
    int interval = 15;
    int pause = 4;
    int rate = 5;
    int result = 2;
    int resume = 30;
    /// Entry 0 is the pause rule, entry 1 the finish rule; absent when the server sends none.
    std::optional<std::vector<SpotOnlineDetail>> rates;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("interval", self.interval);
        fields("pause", self.pause);
        fields("rate", self.rate);
        fields("result", self.result);
        fields("resume", self.resume);
        fields("rates", self.rates);
    }
};

} // namespace KorvelSDK::DataStruct
