#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Subscribe messages: a push is stored as a scheduled message of the player and template (this
/// server delivers nothing); a cancel removes the player's messages of that template and answers how
/// many went.
class SubscribeService
{
public:
    explicit SubscribeService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Subscribe(const Call& call);
    Reply Cancel(const Call& call);

private:
    ServiceContext& context;
};

} // namespace korvel::server
