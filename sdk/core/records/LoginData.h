#pragma once

#include <optional>
#include <string>

#include "sdk/core/records/GameConfig.h"
#include "sdk/core/records/ADConfig.h"

namespace KorvelSDK::DataStruct
{

/// The player's online data: the server-side game configuration, advertising units and the user tag.
struct LoginData
{
    /// Version of the cloud archive format on the server.
    int archivesVersion = 0;
    /// Server-side switches of this game.
    std::optional<GameConfig> gameConfig;
    /// Advertising unit identifiers (read by nothing in this game).
    std::optional<ADConfig> adConfig;
    /// Stored once in "kv_userTag" and sent as the "userTag" header.
    std::string userTag;

    /// The fields in their JSON order (see RecordJson.h).
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("archivesVersion", self.archivesVersion);
        fields("gameConfig", self.gameConfig);
        fields("adConfig", self.adConfig);
        fields("userTag", self.userTag);
    }
};

} // namespace KorvelSDK::DataStruct
