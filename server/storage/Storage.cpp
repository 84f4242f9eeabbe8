#include "server/storage/Storage.h"

#include <array>

namespace korvel::server
{
namespace
{
// One schema for both backends: only types and constraints that SQLite and PostgreSQL read alike.
constexpr std::array SCHEMA = {
    "CREATE TABLE IF NOT EXISTS players (player TEXT PRIMARY KEY, first_seen_ms BIGINT NOT NULL, "
    "last_seen_ms BIGINT NOT NULL, logins BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS archive_versions (player TEXT NOT NULL, game_version BIGINT NOT NULL, "
    "version BIGINT NOT NULL, PRIMARY KEY (player, game_version))",
    "CREATE TABLE IF NOT EXISTS archive_entries (player TEXT NOT NULL, game_version BIGINT NOT NULL, "
    "entry_key TEXT NOT NULL, category TEXT NOT NULL, updated_ms BIGINT NOT NULL, "
    "PRIMARY KEY (player, game_version, entry_key))",
    "CREATE TABLE IF NOT EXISTS orders (order_sn TEXT PRIMARY KEY, player TEXT NOT NULL, action_id BIGINT NOT NULL, "
    "price DOUBLE PRECISION NOT NULL, currency TEXT NOT NULL, quantity TEXT NOT NULL, status BIGINT NOT NULL, "
    "user_info TEXT NOT NULL, created_ms BIGINT NOT NULL, updated_ms BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS redemptions (code TEXT NOT NULL, player TEXT NOT NULL, redeemed_ms BIGINT NOT NULL, "
    "PRIMARY KEY (code, player))",
    "CREATE TABLE IF NOT EXISTS rank_scores (rank_key TEXT NOT NULL, player TEXT NOT NULL, value BIGINT NOT NULL, "
    "user_name TEXT NOT NULL, avatar TEXT NOT NULL, extend_field TEXT NOT NULL, city TEXT NOT NULL, "
    "province TEXT NOT NULL, updated_ms BIGINT NOT NULL, PRIMARY KEY (rank_key, player))",
    "CREATE TABLE IF NOT EXISTS analytics_reports (report TEXT NOT NULL, player TEXT NOT NULL, "
    "game_version TEXT NOT NULL, body TEXT NOT NULL, extra TEXT NOT NULL, received_ms BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tracking_events (app_id TEXT NOT NULL, uid TEXT NOT NULL, action TEXT NOT NULL, "
    "event TEXT NOT NULL, received_ms BIGINT NOT NULL)",
    // One row per tracking event the server has kept, so a batch sent again stores nothing twice,
    // also when another server on the same database took the first copy.
    "CREATE TABLE IF NOT EXISTS tracking_seen (app_id TEXT NOT NULL, uid TEXT NOT NULL, seq BIGINT NOT NULL, "
    "event_time BIGINT NOT NULL, PRIMARY KEY (app_id, uid, seq, event_time))",
    "CREATE TABLE IF NOT EXISTS subscriptions (player TEXT NOT NULL, template_id TEXT NOT NULL, data TEXT NOT NULL, "
    "expire TEXT NOT NULL, message_type TEXT NOT NULL, created_ms BIGINT NOT NULL)",
    // How many players have used each redeem code: the row every first use of a code updates.
    "CREATE TABLE IF NOT EXISTS redeem_counts (code TEXT PRIMARY KEY, used BIGINT NOT NULL)",
    // Keys the server makes for itself on first start, shared by every server on the database.
    "CREATE TABLE IF NOT EXISTS server_keys (name TEXT PRIMARY KEY, secret TEXT NOT NULL)",
    // One index per query that is not served by a primary key.
    "CREATE INDEX IF NOT EXISTS rank_scores_by_value ON rank_scores (rank_key, value DESC, updated_ms, player)",
    // The narrow one counts the players ahead of a score, the longest walk of a leaderboard read.
    "CREATE INDEX IF NOT EXISTS rank_scores_by_score ON rank_scores (rank_key, value)",
    "CREATE INDEX IF NOT EXISTS rank_scores_by_province ON rank_scores (rank_key, province, value)",
    "CREATE INDEX IF NOT EXISTS subscriptions_by_player ON subscriptions (player, template_id)",
    "CREATE INDEX IF NOT EXISTS analytics_reports_by_player ON analytics_reports (player, report)",
};
} // namespace

base::Result<> Storage::CreateSchema()
{
    return CreateTables(SCHEMA);
}

base::Result<> Storage::CreateTables(std::span<const char* const> statements)
{
    // Two servers starting on one fresh database may race on CREATE; the loser's retry finds the tables.
    base::Result<> created;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        created = Transact([statements](StorageSession& session) {
            for (const char* statement : statements)
                session.Exec(statement);
        });
        if (created)
            return created;
    }
    return created;
}

} // namespace korvel::server
