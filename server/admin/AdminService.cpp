#include "server/admin/AdminService.h"

#include <map>

#include "base/JsonText.h"
#include "server/admin/ArchiveHistory.h"
#include "server/admin/ConsoleAnswers.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/ArchiveCategory.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/SaveRecordValue.h"

namespace korvel::server
{
namespace
{
using Json = nlohmann::ordered_json;
using KorvelSDK::DataStruct::ArchiveCategory;
using KorvelSDK::DataStruct::WriteList;
using KorvelSDK::DataStruct::WriteRecord;

/// The archive records the game keeps its level and money in ("save_record:" + the record's name,
/// a Category whose text value is the record {"value": N}).
constexpr const char* LEVEL_KEY = "save_record:Level Id";
constexpr const char* MONEY_KEY = "save_record:Currency: Money";

std::int64_t Number(const std::optional<std::string>& column)
{
    return column ? std::stoll(*column) : 0;
}

double Real(const std::optional<std::string>& column)
{
    return column ? std::stod(*column) : 0.0;
}

/// A stored JSON text as JSON; the text itself when it is not JSON.
Json Parsed(const std::optional<std::string>& text)
{
    const Json value = base::JsonText::ParseOrDiscarded(text.value_or(""));
    return value.is_discarded() ? Json(text.value_or("")) : value;
}

/// The "value" of a record kept in a Category text, or null.
Json RecordValue(const std::optional<std::string>& category)
{
    ArchiveCategory write;
    if (!ArchiveCategory::Read(Json(category.value_or("")), write))
        return nullptr;
    KorvelSDK::DataStruct::SaveRecordValue record;
    if (!KorvelSDK::DataStruct::ReadRecord(write.v.is_string() ? Parsed(write.TextValue()) : write.v, record))
        return nullptr;
    return record.value.value_or(Json());
}

/// The player a query names ("player"), or empty.
std::string PlayerOf(const Call& call)
{
    const std::string player = call.Query("player");
    return Input::IsIdentifier(player) ? player : "";
}

ConsoleRankRow RankRow(const SqlRow& row, std::int64_t rank)
{
    return {rank,
            row[0].value_or(""),
            Number(row[1]),
            row[2].value_or(""),
            row[3].value_or(""),
            row[4].value_or(""),
            Number(row[5])};
}

/// The level and money a player's newest archive holds.
struct Progress
{
    Json level;
    Json money;
};

constexpr const char* RANK_COLUMNS = "SELECT player, value, user_name, city, province, updated_ms FROM rank_scores ";
} // namespace

void AdminService::Register(Router& router)
{
    const auto add = [&](const char* method, const std::string& path, Reply (AdminService::*handler)(const Call&)) {
        router.Add(method, PREFIX + path, access.Guard([this, handler](const Call& call) { return (this->*handler)(call); }));
    };
    // Any other admin path: the access check first, so outsiders learn nothing of which routes exist.
    router.AddPrefix("GET", "/admin/", access.Guard([](const Call&) {
        return Envelope::Error(EnvelopeCode::NotFound, "no such admin route");
    }));
    add("GET", "players", &AdminService::Players);
    add("GET", "archives", &AdminService::Archives);
    add("GET", "archives/diff", &AdminService::ArchiveDiff);
    add("GET", "leaderboards", &AdminService::Leaderboards);
    add("GET", "tracking", &AdminService::Tracking);
    add("GET", "orders", &AdminService::Orders);
    add("GET", "redeem-codes", &AdminService::RedeemCodes);
    add("POST", "redeem-codes", &AdminService::CreateRedeemCode);
    add("GET", "realname-checks", &AdminService::RealNameChecks);
    add("GET", "requests", &AdminService::Requests);
}

std::string AdminService::StatusName(std::int64_t status)
{
    static constexpr const char* NAMES[] = {"created", "paid", "cancelled", "failed", "delivered"};
    return status >= 0 && status <= 4 ? NAMES[status] : "status " + std::to_string(status);
}

Reply AdminService::Answer(const std::function<Json(StorageSession&)>& read)
{
    Json data;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) { data = read(session); });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    return Envelope::Ok(data);
}

Reply AdminService::Players(const Call&)
{
    return Answer([](StorageSession& session) {
        std::map<std::string, Progress> progress;
        for (const SqlRow& row : session.Query(
                 "SELECT e.player, e.entry_key, e.category FROM archive_entries e WHERE e.entry_key IN (?, ?) AND "
                 "e.game_version = (SELECT MAX(v.game_version) FROM archive_versions v WHERE v.player = e.player)",
                 {std::string(LEVEL_KEY), std::string(MONEY_KEY)}))
        {
            Progress& own = progress[row[0].value_or("")];
            (row[1] == LEVEL_KEY ? own.level : own.money) = RecordValue(row[2]);
        }
        std::vector<ConsolePlayer> players;
        for (const SqlRow& row : session.Query(
                 "SELECT p.player, p.first_seen_ms, p.last_seen_ms, p.logins, "
                 "(SELECT COUNT(*) FROM player_devices d WHERE d.player = p.player), "
                 "(SELECT MAX(v.version) FROM archive_versions v WHERE v.player = p.player) "
                 "FROM players p ORDER BY p.last_seen_ms DESC, p.player ASC LIMIT 1000"))
        {
            const auto own = progress.find(row[0].value_or(""));
            const Progress none;
            const Progress& kept = own == progress.end() ? none : own->second;
            players.push_back({row[0].value_or(""), Number(row[1]), Number(row[2]), Number(row[3]), Number(row[4]),
                               row[5] ? std::optional(Number(row[5])) : std::nullopt, kept.level, kept.money});
        }
        return WriteList(players);
    });
}

Reply AdminService::Archives(const Call& call)
{
    const std::string player = PlayerOf(call);
    if (player.empty())
        return Envelope::BadRequest("query parameter player is missing or malformed");
    return Answer([&](StorageSession& session) {
        ConsoleArchive archive{player, ArchiveHistory::Versions(session, player)};
        const auto latest = session.Query("SELECT game_version, version FROM archive_versions WHERE player = ? "
                                          "ORDER BY game_version DESC LIMIT 1",
                                          {player});
        if (!latest.empty())
        {
            archive.gameVersion = Number(latest[0][0]);
            archive.version = Number(latest[0][1]);
        }
        if (!latest.empty())
            for (const SqlRow& row : session.Query("SELECT entry_key, category, updated_ms FROM archive_entries WHERE "
                                                   "player = ? AND game_version = ? ORDER BY entry_key",
                                                   {player, Number(latest[0][0])}))
            {
                ArchiveCategory category;
                const bool write = ArchiveCategory::Read(Json(row[1].value_or("")), category);
                archive.content.push_back({row[0].value_or(""), write ? std::optional(category.t) : std::nullopt,
                                           write ? category.v : Parsed(row[1]), Number(row[2])});
            }
        return WriteRecord(archive);
    });
}

Reply AdminService::ArchiveDiff(const Call& call)
{
    const std::string player = PlayerOf(call);
    const base::Result<std::int64_t> gameVersion = Input::QueryInteger(call, "gameVersion");
    const base::Result<std::int64_t> from = Input::QueryInteger(call, "from");
    const base::Result<std::int64_t> to = Input::QueryInteger(call, "to");
    // The refusal names the last parameter that failed.
    if (player.empty() || !gameVersion || !from || !to)
        return Envelope::BadRequest(player.empty() ? "query parameter player is missing or malformed"
                                    : !to      ? to.error
                                    : !from    ? from.error
                                               : gameVersion.error);
    std::optional<ArchiveHistory::Contents> before;
    std::optional<ArchiveHistory::Contents> after;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        before = ArchiveHistory::Content(session, player, *gameVersion.value, *from.value);
        after = ArchiveHistory::Content(session, player, *gameVersion.value, *to.value);
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    if (!before || !after)
        return Envelope::Refuse(EnvelopeCode::NotFound, "the content of that version is not kept");
    return Envelope::Ok(WriteRecord(ConsoleArchiveDiff{*from.value, *to.value, ArchiveHistory::Diff(*before, *after)}));
}

ConsoleBoard AdminService::PlayerBoard(StorageSession& session, const std::string& key, const std::string& player)
{
    ConsoleBoard board{key};
    const auto rows = session.Query(std::string(RANK_COLUMNS) +
                                        "WHERE rank_key = ? ORDER BY value DESC, updated_ms ASC, player ASC LIMIT ?",
                                    {key, BOARD_ROWS});
    for (std::size_t i = 0; i < rows.size(); ++i)
        board.rows.push_back(RankRow(rows[i], static_cast<std::int64_t>(i + 1)));
    board.total = Number(session.Query("SELECT COUNT(*) FROM rank_scores WHERE rank_key = ?", {key}).at(0).at(0));
    if (player.empty())
        return board;
    const auto own = session.Query(std::string(RANK_COLUMNS) + "WHERE rank_key = ? AND player = ?", {key, player});
    if (own.empty())
        return board;
    // Ranked as the game's board ranks it: one more than the players with a higher score.
    const auto ahead = session.Query("SELECT COUNT(*) FROM rank_scores WHERE rank_key = ? AND value > ?",
                                     {key, Number(own[0][1])});
    board.player = RankRow(own[0], Number(ahead.at(0).at(0)) + 1);
    return board;
}

Reply AdminService::Leaderboards(const Call& call)
{
    const std::string player = PlayerOf(call);
    const auto seed = context.seed.Current();
    return Answer([&](StorageSession& session) {
        ConsoleLeaderboards answer;
        std::map<std::string, bool> listed;
        for (const SeedLeaderboard& board : seed->leaderboards)
        {
            if (board.provinces || listed[board.key])
                continue;
            listed[board.key] = true;
            ConsoleBoard entry = PlayerBoard(session, board.key, player);
            entry.paramId = board.paramId;
            answer.boards.push_back(std::move(entry));
        }
        // Keys the game ranked that no board of the seed names still show.
        for (const SqlRow& row : session.Query("SELECT DISTINCT rank_key FROM rank_scores ORDER BY rank_key"))
            if (!listed[row[0].value_or("")])
                answer.boards.push_back(PlayerBoard(session, row[0].value_or(""), player));
        for (const SeedLeaderboard& board : seed->leaderboards)
        {
            if (!board.provinces)
                continue;
            ConsoleProvinceBoard province{board.paramId, board.key};
            for (const SqlRow& row : session.Query("SELECT province, COUNT(*), SUM(value) FROM rank_scores WHERE "
                                                   "rank_key = ? AND province <> '' GROUP BY province "
                                                   "ORDER BY SUM(value) DESC, province ASC LIMIT ?",
                                                   {board.key, BOARD_ROWS}))
                province.rows.push_back({row[0].value_or(""), Number(row[1]), Number(row[2])});
            answer.provinces.push_back(std::move(province));
        }
        return WriteRecord(answer);
    });
}

Reply AdminService::Tracking(const Call&)
{
    const std::int64_t now = ServiceContext::NowMs();
    const std::int64_t firstMinute = now / 60000 - 59;
    ConsoleTracking answer;
    for (const RefusedBatch& batch : recorder.Refusals().After(0))
        answer.refused.push_back({batch.timeMs, batch.appId, batch.status, batch.reason, batch.actions,
                                  static_cast<std::int64_t>(batch.bytes)});
    return Answer([&](StorageSession& session) {
        std::map<std::int64_t, std::int64_t> counts;
        for (const SqlRow& row : session.Query("SELECT received_ms / 60000, COUNT(*) FROM tracking_events WHERE "
                                               "received_ms >= ? GROUP BY received_ms / 60000",
                                               {firstMinute * 60000}))
            counts[Number(row[0])] = Number(row[1]);
        for (std::int64_t minute = firstMinute; minute < firstMinute + 60; ++minute)
            answer.perMinute.push_back({minute * 60000, counts[minute]});
        for (const SqlRow& row : session.Query("SELECT app_id, uid, action, event, received_ms FROM tracking_events "
                                               "ORDER BY received_ms DESC LIMIT ?",
                                               {ROWS}))
            answer.events.push_back(
                {row[0].value_or(""), row[1].value_or(""), row[2].value_or(""), Parsed(row[3]), Number(row[4])});
        for (const SqlRow& row : session.Query("SELECT report, player, game_version, body, received_ms FROM "
                                               "analytics_reports ORDER BY received_ms DESC LIMIT ?",
                                               {ROWS}))
            answer.reports.push_back(
                {row[0].value_or(""), row[1].value_or(""), row[2].value_or(""), Parsed(row[3]), Number(row[4])});
        return WriteRecord(answer);
    });
}

Reply AdminService::Orders(const Call&)
{
    return Answer([](StorageSession& session) {
        std::vector<ConsoleOrder> orders;
        for (const SqlRow& row : session.Query("SELECT order_sn, player, action_id, price, currency, quantity, status, "
                                               "created_ms, updated_ms FROM orders ORDER BY created_ms DESC LIMIT ?",
                                               {ROWS * 5}))
            orders.push_back({row[0].value_or(""), row[1].value_or(""), Number(row[2]), Real(row[3]),
                              row[4].value_or(""), row[5].value_or(""), StatusName(Number(row[6])),
                              // Paid but not handed over yet: the game still owes the goods.
                              Number(row[6]) == 1, Number(row[7]), Number(row[8])});
        return WriteList(orders);
    });
}

Reply AdminService::RedeemCodes(const Call&)
{
    const base::Result<std::vector<ConsoleRedeemCode>> list = codes.List();
    return list ? Envelope::Ok(WriteList(*list.value)) : Envelope::StorageFailed(list.error);
}

Reply AdminService::CreateRedeemCode(const Call& call)
{
    if (call.Header(CREATE_HEADER) != "create")
        return Envelope::Error(EnvelopeCode::Forbidden, std::string("a new code needs the header ") + CREATE_HEADER);
    ConsoleRedeemCodeForm form;
    if (const base::Result<> read = Input::ReadForm(call.body, form); !read)
        return Envelope::BadRequest(read.error);
    const base::Result<std::string> refusal = codes.Create(form);
    if (!refusal)
        return Envelope::StorageFailed(refusal.error);
    if (!refusal.value->empty())
        return Envelope::BadRequest(*refusal.value);
    return Envelope::Ok(WriteRecord(ConsoleCreatedCode{form.code.text}));
}

Reply AdminService::RealNameChecks(const Call&)
{
    return Answer([](StorageSession& session) {
        std::vector<ConsoleRealNameCheck> checks;
        for (const SqlRow& row : session.Query("SELECT checked_ms, result, masked_number FROM realname_checks "
                                               "ORDER BY checked_ms DESC LIMIT ?",
                                               {ROWS}))
            checks.push_back({Number(row[0]), row[1].value_or(""), row[2].value_or("")});
        return WriteList(checks);
    });
}

Reply AdminService::Requests(const Call& call)
{
    const std::int64_t after = call.HasQuery("after") ? Input::Integer(call.Query("after")).value_or(0) : 0;
    std::vector<LoggedRequest> requests = recorder.Requests().After(after);
    return Envelope::Ok(WriteRecord(ConsoleRequests{recorder.Requests().Last(), std::move(requests)}));
}

} // namespace korvel::server
