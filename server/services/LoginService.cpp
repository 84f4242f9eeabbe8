/*
 * Records a player's login and answers with what the client needs to start: the archive version
 * and the seed's settings. Player and game version are checked before storage is touched. One
 * transaction then counts the login, records the device and reads the version, and the answer is
 * built only if it succeeded. The clock request uses the same millisecond time source but no
 * storage.
 */
#include "server/services/LoginService.h"

#include <algorithm>
#include <limits>

#include "server/admin/PlayerDevices.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/LoginData.h"
#include "sdk/core/records/RecordJson.h"

namespace korvel::server
{

void LoginService::Register(Router& router)
{
    router.Add("GET", "/mini/login/login", [this](const Call& call) { return Login(call); });
    router.Add("GET", "/tool/time", [this](const Call& call) { return Time(call); });
}

Reply LoginService::Login(const Call& call)
{
    const base::Result<std::string> caller = Input::Player(call);
    if (!caller)
        return Envelope::BadRequest(caller.error);
    const std::string& player = *caller.value;
    const base::Result<std::int64_t> gameVersion = Input::QueryInteger(call, "gameVersion");
    if (!gameVersion)
        return Envelope::BadRequest(gameVersion.error);
    std::int64_t version = 0;
    const std::int64_t now = ServiceContext::NowMs();
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        // A first login inserts the row with a count of 1. Later ones hit the conflict, which
        // raises the count and moves last_seen_ms but leaves first_seen_ms as it was.
        session.Exec("INSERT INTO players (player, first_seen_ms, last_seen_ms, logins) VALUES (?, ?, ?, 1) "
                     "ON CONFLICT (player) DO UPDATE SET last_seen_ms = excluded.last_seen_ms, logins = players.logins + 1",
                     {player, now, now});
        PlayerDevices::Record(session, call, player, now);
        const auto rows = session.Query("SELECT version FROM archive_versions WHERE player = ? AND game_version = ?",
                                        {player, *gameVersion.value});
        // A player without an archive for this game version has no row, and the version stays 0.
        if (!rows.empty() && rows[0][0])
            version = std::stoll(*rows[0][0]);
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    // Held once, so the three settings below come from the same seed.
    const auto seed = context.seed.Current();
    KorvelSDK::DataStruct::LoginData data;
    // Uploads keep the version within an int (ArchiveVersion); a row from before that rule that holds
    // more is answered as the largest int, which still reads as newer than every device.
    data.archivesVersion = static_cast<int>(std::clamp<std::int64_t>(version, 0, std::numeric_limits<int>::max()));
    data.gameConfig = seed->gameConfig;
    data.adConfig = seed->adConfig;
    data.userTag = seed->userTag;
    return Envelope::Ok(KorvelSDK::DataStruct::WriteRecord(data));
}

Reply LoginService::Time(const Call&)
{
    return Envelope::Ok(ServiceContext::NowMs());
}

} // namespace korvel::server
