#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/ArchivesData.h"

namespace KorvelSDK::DataStruct
{

/// The answer of a channel 1 download: the envelope with the archive.
struct GetArchivesResponse
{
    std::string msg;
    int code = 0;
    std::optional<ArchivesData> data;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("msg", self.msg);
        fields("code", self.code);
        fields("data", self.data);
    }
};

} // namespace KorvelSDK::DataStruct
