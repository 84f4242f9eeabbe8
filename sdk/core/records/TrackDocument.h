#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The document of a BI tracking batch: the player's id, the device's name, its time zone ("+08")
/// and the events, each kept as the object it was made as. The SDK writes it, the tracking service
/// reads it (the device name and time zone ride along unread there).
struct TrackDocument
{
    FormText uid;
    FormText client;
    FormText timezone;
    std::optional<std::vector<nlohmann::ordered_json>> events;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("$uid", self.uid);
        fields("$client", self.client);
        fields("$timezone", self.timezone);
        fields("$events", self.events);
    }
};

} // namespace KorvelSDK::DataStruct
