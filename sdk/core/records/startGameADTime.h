#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The start-up advertising times as numbers.
struct startGameADTime
{
    int spot = 0;
    int banner = 0;
    int grid = 0;
    int more = 0;
    int reward = 0;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("spot", self.spot);
        fields("banner", self.banner);
        fields("grid", self.grid);
        fields("more", self.more);
        fields("reward", self.reward);
    }
};

} // namespace KorvelSDK::DataStruct
