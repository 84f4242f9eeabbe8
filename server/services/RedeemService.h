#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Redeem codes of the seed, each usable once per player: the first use answers code 200 with
/// `redeemStatus` 0 and the reward, a repeated one code 200 with `redeemStatus` 1; an unknown code
/// answers 404 and an expired one 410; a code made in the console that as many players as it allows
/// have used answers 410 to the next. The first use is recorded in the same statement that decides
/// it, so two racing requests of one player cannot both be first.
class RedeemService
{
public:
    explicit RedeemService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Redeem(const Call& call);

    /// Now in UTC as "yyyy-MM-dd HH:mm:ss", the form the seed writes expiry times in.
    static std::string NowText();

private:
    /// A code the seed does not have: one made in the console (each usable by as many players as it
    /// allows, once each), else unknown.
    Reply RedeemMadeInConsole(const std::string& code, const std::string& player);

    ServiceContext& context;
};

} // namespace korvel::server
