#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// What the tracking service reads of one event: its action, and its sequence number and time, which
/// with the player's id name the event once.
struct TrackEventKey
{
    FormText action;
    FormText seq;
    FormText time;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("$action", self.action);
        fields("$seq", self.seq);
        fields("$time", self.time);
    }
};

} // namespace KorvelSDK::DataStruct
