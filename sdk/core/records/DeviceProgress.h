#pragma once

namespace KorvelSDK::DataStruct
{

/// The "device" header of a level report: the progress of the level in percent.
struct DeviceProgress
{
    int progress = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("progress", self.progress);
    }
};

} // namespace KorvelSDK::DataStruct
