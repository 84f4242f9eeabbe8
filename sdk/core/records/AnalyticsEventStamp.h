#pragma once

#include <string>

#include "sdk/core/records/Omittable.h"

namespace KorvelSDK::DataStruct
{

/// The members the SDK stamps on every analytics event over the caller's own: its name (left out when
/// the caller named the event), the device's local time ("2024-05-01 12:00:00"), the game's version and
/// the fixed type, mode and counts the analytics service expects.
struct AnalyticsEventStamp
{
    Omittable<std::string> eventName;
    std::string dataTime;
    std::string type = "1";
    int gameVersion = 0;
    std::string mode = "2";
    std::string originNum = "1";
    std::string num = "1";

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("eventName", self.eventName);
        fields("DataTime", self.dataTime);
        fields("type", self.type);
        fields("gameversion", self.gameVersion);
        fields("mode", self.mode);
        fields("originNum", self.originNum);
        fields("num", self.num);
    }
};

} // namespace KorvelSDK::DataStruct
