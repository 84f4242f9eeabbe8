#pragma once

#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// The analytics reports, stored as rows (one per event of a generic batch) with the report's name,
/// the player, the game version and what travelled in headers (the "device" text, share fields).
/// A body that is not the report's JSON shape is refused whole.
class AnalyticsService
{
public:
    /// Most events one generic batch may carry.
    static constexpr std::size_t MAX_BATCH = 1000;
    /// Most invitee records one player may leave.
    static constexpr std::int64_t MAX_INVITEES = 100;

    explicit AnalyticsService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply Batch(const Call& call);
    /// A report whose body is one JSON object.
    Reply Single(const Call& call, const std::string& report);
    /// A report whose data travels in headers (share events, invitee records).
    Reply Headers(const Call& call, const std::string& report);

private:
    /// Stores the rows in one transaction; refused when `perPlayer` (above 0) rows of this report by
    /// this player are stored already.
    Reply Store(const Call& call, const std::string& report, const std::vector<std::string>& bodies,
                const std::string& gameVersion, const std::string& extra, std::int64_t perPlayer = 0);

    ServiceContext& context;
};

} // namespace korvel::server
