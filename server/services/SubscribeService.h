#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Subscribe messages: a push is stored as a scheduled message of the player and template (this
/// server delivers nothing); a cancel removes the player's messages of that template and answers how
/// many went. A player keeps at most MAX_PER_PLAYER messages, each of a bounded size.
class SubscribeService
{
public:
    static constexpr std::int64_t MAX_PER_PLAYER = 50;
    /// Longest message data text in bytes.
    static constexpr std::size_t MAX_DATA = 4096;

    explicit SubscribeService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Subscribe(const Call& call);
    Reply Cancel(const Call& call);

private:
    ServiceContext& context;
};

} // namespace korvel::server
