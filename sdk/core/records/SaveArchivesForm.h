#pragma once

#include "sdk/core/records/FormText.h"

namespace KorvelSDK::DataStruct
{

/// The body of a channel 1 upload ("mini/archives/saveArchives"): the version the device's archive
/// is at, the game version and the Base64 of the batch (a JSON object key -> ArchiveCategory text).
struct SaveArchivesForm
{
    FormText archivesVersion;
    FormText gameVersion;
    FormText archivesContent;

    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("archivesVersion", self.archivesVersion);
        fields("gameVersion", self.gameVersion);
        fields("archivesContent", self.archivesContent);
    }
};

} // namespace KorvelSDK::DataStruct
