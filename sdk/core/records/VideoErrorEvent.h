#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The rewarded-video error reporting settings.
struct VideoErrorEvent
{
    int isopen = 0;
    int count = 0;
    int time = 0;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("isopen", self.isopen);
        fields("count", self.count);
        fields("time", self.time);
    }
};

} // namespace KorvelSDK::DataStruct
