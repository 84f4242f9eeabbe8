#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The start-up interstitial rule: open flags and delays in seconds for new and returning devices.
struct GameStartSpot
{
    int newOpen = 0;
    int oldOpen = 0;
    int newTime = 0;
    int oldTime = 0;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("newOpen", self.newOpen);
        fields("oldOpen", self.oldOpen);
        fields("newTime", self.newTime);
        fields("oldTime", self.oldTime);
    }
};

} // namespace KorvelSDK::DataStruct
