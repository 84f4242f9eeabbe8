#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// The BI tracking service: POST "/v1/track/<app id>" with a "sign" header that must be the MD5 of the
/// body followed by that app's key (from the seed). A batch of an unknown app answers 404, a wrong or
/// missing sign 403, and neither stores anything; an accepted batch stores every event.
class TrackingService
{
public:
    static constexpr std::size_t MAX_EVENTS = 1000;

    explicit TrackingService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Track(const Call& call);

    /// Compares two texts in time independent of where they differ.
    static bool SameText(const std::string& a, const std::string& b);

private:
    ServiceContext& context;
};

} // namespace korvel::server
