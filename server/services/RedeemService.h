#pragma once

#include <cstdint>

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Redeem codes of the seed, each usable once per player: the first use answers code 200 with
/// `redeemStatus` 0 and the reward, and so does the same player's same code again within
/// REPEAT_WINDOW_MS (a request sent again after its answer was lost); later ones answer code 200 with
/// `redeemStatus` 1. An unknown code answers 404 and an expired one 410. The first use is recorded in
/// the same statement that decides it, so two racing requests of one player record one use.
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
    ServiceContext& context;
};

} // namespace korvel::server
