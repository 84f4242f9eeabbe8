#pragma once

#include <cstdint>
#include <string>

#include "sdk/core/records/Omittable.h"
#include "sdk/core/records/RecordMap.h"

namespace KorvelSDK::DataStruct
{

/// One BI tracking event as the SDK queues, keeps and sends it inside a TrackDocument: the action, when
/// and in what order it happened, the network and versions, and the members only some events carry
/// (their properties, the level and episode), left out when they have none.
struct BIEvent
{
    std::string action;
    std::int64_t time = 0;
    int seq = 0;
    std::string networkType;
    std::string appVersion;
    int confVersion = 0;
    Omittable<RecordMap> props;
    Omittable<int> level;
    Omittable<int> episode;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("$action", self.action);
        fields("$time", self.time);
        fields("$seq", self.seq);
        fields("$network_type", self.networkType);
        fields("$app_version", self.appVersion);
        fields("$conf_version", self.confVersion);
        fields("$props", self.props);
        fields("level", self.level);
        fields("episode", self.episode);
    }
};

} // namespace KorvelSDK::DataStruct
