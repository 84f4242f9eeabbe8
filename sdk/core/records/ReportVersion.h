#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The game version an analytics report names: "gameVersion" in the reports, "gameversion" in the
/// generic events of a batch.
struct ReportVersion
{
    FormText gameVersion;
    FormText gameversion;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("gameVersion", self.gameVersion);
        fields("gameversion", self.gameversion);
    }
};

} // namespace KorvelSDK::DataStruct
