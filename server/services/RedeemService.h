#pragma once

#include <cstdint>

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Redeem codes of the seed, each usable once per player: the first use answers code 200 with
/// `redeemStatus` 0 and the reward, and so does the same player's same code again within
/// REPEAT_WINDOW_MS (a request sent again after its answer was lost); later ones answer code 200 with
/// `redeemStatus` 1. An unknown code answers 404 and an expired one 410. A code's `pNum` (when above 0)
/// is how many players may use it; the next new player gets 410. First uses are counted on one row per
/// code, so neither racing requests nor several server processes get more players through than that. A
/// code made in the console answers likewise, up to the number of players it allows.
class RedeemService
{
public:
    explicit RedeemService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Redeem(const Call& call);

    /// How long a repeat of a player's first use is answered as that first use.
    static constexpr std::int64_t REPEAT_WINDOW_MS = 10 * 60 * 1000;

    /// Now in UTC as "yyyy-MM-dd HH:mm:ss", the form the seed writes expiry times in.
    static std::string NowText();

private:
    /// A code the seed does not have: one made in the console (each usable by as many players as it
    /// allows, once each), else unknown.
    Reply RedeemMadeInConsole(const std::string& code, const std::string& player);
    /// Counts a new player's use of `code`; false when `pNum` players have used it already.
    static bool CountUse(StorageSession& session, const std::string& code, std::int64_t pNum);

    ServiceContext& context;
};

} // namespace korvel::server
