/*
 * Keeps one row per player and device: the first login sets both times, later ones move
 * last_seen_ms alone, and a uuid failing the identifier check is replaced by the player.
 */
#include "server/admin/PlayerDevices.h"

#include "server/http/Input.h"

namespace korvel::server
{

void PlayerDevices::Record(StorageSession& session, const Call& call, const std::string& player, std::int64_t nowMs)
{
    const std::string uuid = call.Header("uuid");
    session.Exec("INSERT INTO player_devices (player, device, first_seen_ms, last_seen_ms) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT (player, device) DO UPDATE SET last_seen_ms = excluded.last_seen_ms",
                 {player, Input::IsIdentifier(uuid) ? uuid : player, nowMs, nowMs});
}

} // namespace korvel::server
