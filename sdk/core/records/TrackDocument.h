#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The document of a BI tracking batch as the tracking service reads it: the player's id and the
/// events, each kept as the object it was sent as (the device name and time zone ride along unread).
struct TrackDocument
{
    FormText uid;
    std::optional<std::vector<nlohmann::ordered_json>> events;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("$uid", self.uid);
        fields("$events", self.events);
    }
};

} // namespace KorvelSDK::DataStruct
