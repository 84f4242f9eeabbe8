#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Login with the player's online data, and the clock. The login answer carries the player's archive
/// version for that game version and the game configuration, advertising settings and user tag of
/// the seed; each login is counted per player.
class LoginService
{
public:
    explicit LoginService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Login(const Call& call);
    /// Unix time in milliseconds in the envelope's data.
    Reply Time(const Call& call);

private:
    ServiceContext& context;
};

} // namespace korvel::server
