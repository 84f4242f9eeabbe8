#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/admin/ConsoleAnswers.h"
#include "server/storage/Storage.h"

namespace korvel::server
{

/// The last accepted uploads of each player's archive, for the console: when, which version, which
/// keys the upload changed and the whole content as it stood afterwards (kept up to 1 MiB), so two
/// versions can be compared. At most KEPT uploads per player; older ones are dropped as new ones come.
class ArchiveHistory
{
public:
    static constexpr std::size_t KEPT = 20;
    static constexpr std::size_t MAX_CONTENT = 1024u * 1024u;
    /// The content after one upload: key -> Category object (or the stored text when it is not JSON).
    using Contents = std::map<std::string, nlohmann::ordered_json>;

    /// Records an accepted upload inside the transaction that stored it (after its entries were
    /// merged): `batch` is what the upload carried (key -> Category text), `version` what it received.
    static void Record(StorageSession& session, const std::string& player, std::int64_t gameVersion,
                       std::int64_t version, const std::map<std::string, std::string>& batch, std::int64_t nowMs);

    /// The kept uploads of a player, newest first.
    static std::vector<ConsoleArchiveVersion> Versions(StorageSession& session, const std::string& player);
    /// The content after one upload; nothing when it is not kept.
    static std::optional<Contents> Content(StorageSession& session, const std::string& player,
                                           std::int64_t gameVersion, std::int64_t version);
    /// What changed from `before` to `after`, with change "added", "removed" or "changed", in key order.
    static std::vector<ConsoleArchiveChange> Diff(const Contents& before, const Contents& after);
};

} // namespace korvel::server
