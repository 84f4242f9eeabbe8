/*
 * Keeps a bounded trail of archive uploads in the archive_history table and compares the states it
 * holds. Record runs in the upload's own transaction, copies the merged rows of archive_entries
 * into one JSON text, then trims the player's older rows. Versions lists the trail without loading
 * those texts, and Content turns one of them back into a map. Diff touches no storage: it takes
 * two such maps and reports the keys that differ. The methods share no state but the table.
 */
#include "server/admin/ArchiveHistory.h"

#include <set>

#include "base/JsonText.h"
#include "sdk/core/records/RecordJson.h"

namespace korvel::server
{
namespace
{
using Json = nlohmann::ordered_json;

// Bytes that are not valid UTF-8 become replacement characters; the default dump would throw on
// them and break off the upload being recorded.
std::string Text(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A NULL column reads as 0, while text that is not a number makes stoll throw.
std::int64_t Number(const std::optional<std::string>& column)
{
    return column ? std::stoll(*column) : 0;
}
} // namespace

void ArchiveHistory::Record(StorageSession& session, const std::string& player, std::int64_t gameVersion,
                            std::int64_t version, const std::map<std::string, std::string>& batch, std::int64_t nowMs)
{
    std::vector<std::string> keys;
    for (const auto& [key, category] : batch)
        keys.push_back(key);
    KorvelSDK::DataStruct::RecordMap content;
    std::size_t size = 0;
    // Reads the whole archive back rather than using the batch, which holds only the keys just
    // sent. The entries must therefore be merged before this call, or the snapshot would show the
    // state before the upload.
    for (const SqlRow& row : session.Query("SELECT entry_key, category FROM archive_entries WHERE player = ? AND "
                                           "game_version = ? ORDER BY entry_key",
                                           {player, gameVersion}))
    {
        size += row[0].value_or("").size() + row[1].value_or("").size();
        content.emplace_back(row[0].value_or(""), row[1].value_or(""));
    }
    // The size counts raw key and category bytes, before JSON quoting. A total of exactly 1048576
    // is still kept; one byte more stores NULL, yet the row still records the version and its
    // changed keys.
    const SqlValue kept = size <= MAX_CONTENT ? SqlValue(Text(KorvelSDK::DataStruct::WriteDictionary(content))) : SqlValue(nullptr);
    // Recording the same version again overwrites its row, so a repeat neither fails nor takes up
    // a second place among the kept ones.
    session.Exec("INSERT INTO archive_history (player, game_version, version, recorded_ms, changed_keys, content) "
                 "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player, game_version, version) DO UPDATE SET "
                 "recorded_ms = excluded.recorded_ms, changed_keys = excluded.changed_keys, content = excluded.content",
                 {player, gameVersion, version, nowMs, Text(KorvelSDK::DataStruct::WriteList(keys)), kept});
    // The limit is per player across all game versions, and the row just written counts. With 21
    // rows, index 20, the oldest, is the only one deleted.
    const auto rows = session.Query("SELECT game_version, version FROM archive_history WHERE player = ? "
                                    "ORDER BY recorded_ms DESC, version DESC",
                                    {player});
    for (std::size_t i = KEPT; i < rows.size(); ++i)
        session.Exec("DELETE FROM archive_history WHERE player = ? AND game_version = ? AND version = ?",
                     {player, Number(rows[i][0]), Number(rows[i][1])});
}

std::vector<ConsoleArchiveVersion> ArchiveHistory::Versions(StorageSession& session, const std::string& player)
{
    std::vector<ConsoleArchiveVersion> versions;
    // The CASE yields just a flag, so listing does not fetch contents that may be 1 MiB each.
    for (const SqlRow& row : session.Query("SELECT recorded_ms, game_version, version, changed_keys, "
                                           "CASE WHEN content IS NULL THEN 0 ELSE 1 END "
                                           "FROM archive_history WHERE player = ? ORDER BY recorded_ms DESC, version DESC",
                                           {player}))
    {
        std::vector<Json> keys;
        KorvelSDK::DataStruct::ReadList(base::JsonText::ParseOrDiscarded(row[3].value_or("[]")), keys);
        versions.push_back({Number(row[0]), Number(row[1]), Number(row[2]), std::move(keys), row[4].value_or("0") == "1"});
    }
    return versions;
}

std::optional<ArchiveHistory::Contents> ArchiveHistory::Content(StorageSession& session, const std::string& player,
                                            std::int64_t gameVersion, std::int64_t version)
{
    const auto rows = session.Query("SELECT content FROM archive_history WHERE player = ? AND game_version = ? AND "
                                    "version = ?",
                                    {player, gameVersion, version});
    // Two cases end here: no such row, or a row whose content was too large to keep.
    if (rows.empty() || !rows[0][0])
        return std::nullopt;
    KorvelSDK::DataStruct::RecordDictionary<KorvelSDK::DataStruct::FormText> stored;
    if (!KorvelSDK::DataStruct::ReadDictionary(base::JsonText::ParseOrDiscarded(*rows[0][0]), stored))
        return std::nullopt;
    Contents content;
    for (const auto& [key, category] : stored)
    {
        // A Category text parsed when it is JSON and kept as it stands when it is not; anything but a
        // text shows as null.
        const bool text = category.kind == KorvelSDK::DataStruct::FormText::Text;
        const Json parsed = text ? base::JsonText::ParseOrDiscarded(category.text) : Json();
        // A default Json is null, not discarded, so an entry that is no text passes through as
        // null. The text 12 becomes a number, while abc fails to parse and stays a string.
        content[key] = parsed.is_discarded() ? Json(category.text) : parsed;
    }
    return content;
}

std::vector<ConsoleArchiveChange> ArchiveHistory::Diff(const Contents& before, const Contents& after)
{
    // The set merges both key lists, giving each key once and in sorted order.
    std::set<std::string> keys;
    for (const auto& [key, value] : before)
        keys.insert(key);
    for (const auto& [key, value] : after)
        keys.insert(key);
    std::vector<ConsoleArchiveChange> changes;
    for (const std::string& key : keys)
    {
        const auto was = before.find(key);
        const auto is = after.find(key);
        if (was != before.end() && is != after.end() && was->second == is->second)
            continue;
        // Presence decides the label, not the value: a key that appears with a null value still
        // counts as added. From {a:1, b:2} to {b:3, c:4} the result is a removed, b changed, c
        // added.
        changes.push_back({key, was == before.end() ? "added" : is == after.end() ? "removed" : "changed",
                           was != before.end() ? was->second : Json(), is != after.end() ? is->second : Json()});
    }
    return changes;
}

} // namespace korvel::server
