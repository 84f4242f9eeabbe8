#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Redeem codes of the seed, each usable once per player: the first use answers code 200 with
/// `redeemStatus` 0 and the reward, a repeated one code 200 with `redeemStatus` 1; an unknown code
/// answers 404 and an expired one 410. The first use is recorded in the same statement that decides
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
    ServiceContext& context;
};

} // namespace korvel::server
