#pragma once

#include <string>

#include "server/admin/BoundedLog.h"
#include "server/admin/ConsoleRecords.h"
#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// Watches every routed request for what the console shows beside the game's own tables: the request
/// log (the game's traffic, not the console's own), refused tracking batches with the reason the
/// tracking service gave, and real-name checks with only a masked number. Hooked in as the router's
/// observer, so no service has to know about the console.
class ConsoleRecorder
{
public:
    static constexpr std::size_t REQUESTS = 500;
    static constexpr std::size_t REFUSALS = 200;
    static constexpr std::size_t CHECKS = 200;

    explicit ConsoleRecorder(ServiceContext& context) : context(context) {}

    /// Adds this recorder as the router's observer.
    void Watch(Router& router);
    void Observe(const Call& call, const Reply& reply, double milliseconds);

    const BoundedLog<LoggedRequest>& Requests() const { return requests; }
    const BoundedLog<RefusedBatch>& Refusals() const { return refusals; }

    /// The path with the names of its query but not their values ("/mini/login/login?gameVersion").
    static std::string PathWithNames(const Call& call);
    /// An identity number with all but its first two and last two characters starred; a number of four
    /// characters or fewer is starred whole.
    static std::string MaskNumber(const std::string& number);

private:
    void RecordRefusal(const Call& call, const Reply& reply);
    void RecordCheck(const Call& call, const Reply& reply);

    ServiceContext& context;
    BoundedLog<LoggedRequest> requests{REQUESTS};
    BoundedLog<RefusedBatch> refusals{REFUSALS};
};

} // namespace korvel::server
