#include "server/admin/ConsoleSchema.h"

#include <array>

namespace korvel::server
{
namespace
{
constexpr std::array TABLES = {
    "CREATE TABLE IF NOT EXISTS archive_history (player TEXT NOT NULL, game_version BIGINT NOT NULL, "
    "version BIGINT NOT NULL, recorded_ms BIGINT NOT NULL, changed_keys TEXT NOT NULL, content TEXT, "
    "PRIMARY KEY (player, game_version, version))",
    // A player's history is read newest first.
    "CREATE INDEX IF NOT EXISTS archive_history_by_time ON archive_history (player, recorded_ms, version)",
    "CREATE TABLE IF NOT EXISTS realname_checks (checked_ms BIGINT NOT NULL, result TEXT NOT NULL, "
    "masked_number TEXT NOT NULL)",
    // The bounded history keeps its newest rows by time, so trimming it must not scan the table.
    "CREATE INDEX IF NOT EXISTS realname_checks_by_time ON realname_checks (checked_ms)",
    "CREATE TABLE IF NOT EXISTS player_devices (player TEXT NOT NULL, device TEXT NOT NULL, "
    "first_seen_ms BIGINT NOT NULL, last_seen_ms BIGINT NOT NULL, PRIMARY KEY (player, device))",
    "CREATE TABLE IF NOT EXISTS console_redeem_codes (code TEXT PRIMARY KEY, goods_name TEXT NOT NULL, "
    "goods_num BIGINT NOT NULL, uses_allowed BIGINT NOT NULL, created_ms BIGINT NOT NULL)",
};
} // namespace

base::Result<> ConsoleSchema::Create(Storage& storage)
{
    return storage.CreateTables(TABLES);
}

} // namespace korvel::server
