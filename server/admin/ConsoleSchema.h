#pragma once

#include "base/Result.h"
#include "server/storage/Storage.h"

namespace korvel::server
{

/// The tables only the console reads: the archives' recent versions, the masked numbers of real-name
/// checks, the devices each player logged in from and the redeem codes made in the console. Created
/// beside the game's tables at start-up, in the SQL both backends share.
class ConsoleSchema
{
public:
    static base::Result<> Create(Storage& storage);
};

} // namespace korvel::server
