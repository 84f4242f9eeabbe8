#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "server/admin/AdminAccess.h"
#include "server/admin/ConsoleAnswers.h"
#include "server/admin/ConsoleRecorder.h"
#include "server/admin/RedeemCodeBook.h"
#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// The console's JSON routes under "/admin/api/", apart from the game's: players, archive versions
/// and their differences, leaderboards, tracking and analytics, orders, redeem codes, real-name checks
/// and the request log. Every route passes the access check first; none changes game state except the
/// making of a redeem code, a POST that must carry the "X-Korvel-Console" header (which no other site's
/// page can send without a preflight, and preflights are refused).
class AdminService
{
public:
    static constexpr const char* PREFIX = "/admin/api/";
    static constexpr const char* CREATE_HEADER = "X-Korvel-Console";
    /// Rows of the lists that could grow without end.
    static constexpr std::int64_t ROWS = 200;
    static constexpr std::int64_t BOARD_ROWS = 100;

    AdminService(ServiceContext& context, const AdminAccess& access, const ConsoleRecorder& recorder)
        : context(context), access(access), recorder(recorder), codes(context)
    {
    }
    void Register(Router& router);

    Reply Players(const Call& call);
    Reply Archives(const Call& call);
    Reply ArchiveDiff(const Call& call);
    Reply Leaderboards(const Call& call);
    Reply Tracking(const Call& call);
    Reply Orders(const Call& call);
    Reply RedeemCodes(const Call& call);
    Reply CreateRedeemCode(const Call& call);
    Reply RealNameChecks(const Call& call);
    Reply Requests(const Call& call);

    /// The name of an order status ("created", "paid", "cancelled", "failed", "delivered").
    static std::string StatusName(std::int64_t status);

private:
    /// Runs `read` in one transaction; the answer is its JSON, or a 500 envelope when storage failed.
    Reply Answer(const std::function<nlohmann::ordered_json(StorageSession&)>& read);
    ConsoleBoard PlayerBoard(StorageSession& session, const std::string& key, const std::string& player);

    ServiceContext& context;
    const AdminAccess& access;
    const ConsoleRecorder& recorder;
    RedeemCodeBook codes;
};

} // namespace korvel::server
