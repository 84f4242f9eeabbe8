#pragma once

#include <cstdint>
#include <string>

#include "server/http/Call.h"
#include "server/storage/Storage.h"

namespace korvel::server
{

/// The devices each player logs in from, for the console's device count: the "uuid" header names the
/// installation (the player itself when the call has none). Recorded inside the login's transaction.
class PlayerDevices
{
public:
    static void Record(StorageSession& session, const Call& call, const std::string& player, std::int64_t nowMs);
};

} // namespace korvel::server
