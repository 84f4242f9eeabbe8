#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// What the SDK reads of the tracking service's answer: its code, when it has one (a whole number
/// below 400 takes the batch; an answer without one takes it too).
struct TrackAnswer
{
    FormText code;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("code", self.code);
    }
};

} // namespace KorvelSDK::DataStruct
