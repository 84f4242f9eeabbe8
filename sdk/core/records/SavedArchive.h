#pragma once

#include <cstdint>

namespace KorvelSDK::DataStruct
{

/// The data of an upload's answer: the version the archive is at on the server (the new one when the
/// upload was taken, the one held when it was refused as stale).
struct SavedArchive
{
    std::int64_t archivesVersion = 0;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("archivesVersion", self.archivesVersion);
    }
};

} // namespace KorvelSDK::DataStruct
