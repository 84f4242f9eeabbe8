#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace KorvelSDK::DataStruct
{

/// The archive of a download: its version and its content, a JSON object key -> ArchiveCategory text
/// (Base64 of that object's text inside the envelope on channel 1, the text itself in the gzip answer
/// of channel 2). A missing version stays absent.
struct ArchivesData
{
    std::optional<std::int64_t> archivesVersion;
    std::string archivesContent;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("archivesVersion", self.archivesVersion);
        fields("archivesContent", self.archivesContent);
    }
};

} // namespace KorvelSDK::DataStruct
