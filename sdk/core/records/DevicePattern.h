#pragma once

#include <string>

namespace KorvelSDK::DataStruct
{

/// The pattern of an output or custom event, as its "device" header carries it.
struct DevicePattern
{
    std::string pattern;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("pattern", self.pattern);
    }
};

} // namespace KorvelSDK::DataStruct
