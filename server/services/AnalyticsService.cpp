/*
 * Accepts game reports over HTTP and stores them as rows of one table. Register binds each path to
 * a reader for a batch of events, a single object or data in headers. Each reader checks its input
 * completely and then hands texts to Store, which writes all rows in one transaction, so a refused
 * report leaves no row behind. The service holds no state of its own beyond a reference to the
 * shared context, which must outlive it.
 */
#include "server/services/AnalyticsService.h"

#include <set>

#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/ReportVersion.h"

namespace korvel::server
{
namespace
{
// The header fields a share or invitee record keeps: the SDK's standard set, the share fields and the
// inviter. Anything else a caller adds is dropped, so a flood of headers cannot become a stored row.
const std::set<std::string> RECORD_FIELDS = {"channel", "platform", "umid",   "uuid", "device",         "openid",
                                             "usertag", "location", "action", "type", "combineshareid", "inviter"};
constexpr std::size_t MAX_FIELD = 1024;

using Json = nlohmann::ordered_json;

/// The version a report names, as its text (a value of another type as its JSON text).
std::string VersionOf(const Json& body)
{
    // The read's result is not checked, since a report may come without a version; with neither
    // spelling present the answer is an empty text. When both are present, gameVersion wins.
    KorvelSDK::DataStruct::ReportVersion version;
    KorvelSDK::DataStruct::ReadRecord(body, version);
    for (const KorvelSDK::DataStruct::FormText* named : {&version.gameVersion, &version.gameversion})
        if (named->kind != KorvelSDK::DataStruct::FormText::Absent)
            return named->text;
    return "";
}

/// A JSON object's text, any invalid UTF-8 replaced.
std::string Text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Extra(const Call& call)
{
    KorvelSDK::DataStruct::RecordMap extra;
    for (const char* name : {"device", "miniPlatform", "channel", "platform"})
        if (!call.Header(name).empty())
            extra.emplace_back(name, call.Header(name));
    return Text(KorvelSDK::DataStruct::WriteDictionary(extra));
}
} // namespace

void AnalyticsService::Register(Router& router)
{
    router.Add("POST", "/app/events/batchOutputConsumeRecord", [this](const Call& call) { return Batch(call); });
    for (const char* path : {"/app/events/consumeOutputEvents", "/app/events/customEventsPro", "/mini/events/levelRecord",
                             "/mini/events/adRecord"})
    {
        // The report's name is the last part of its path: /mini/events/adRecord gives adRecord.
        // The handler copies it because this local ends with the loop pass; it also holds this, so
        // the service must stay alive while the router serves.
        const std::string report = std::string(path).substr(std::string(path).rfind('/') + 1);
        router.Add("POST", path, [this, report](const Call& call) { return Single(call, report); });
    }
    router.Add("POST", "/mini/events/shareEvents", [this](const Call& call) { return Headers(call, "shareEvents"); });
    router.Add("POST", "/mini/events/saveInviteeData", [this](const Call& call) { return Headers(call, "saveInviteeData"); });
}

Reply AnalyticsService::Batch(const Call& call)
{
    const auto body = Input::Json(call.body);
    if (!body)
        return Envelope::BadRequest(body.error);
    std::vector<Json> batch;
    if (!KorvelSDK::DataStruct::ReadList(*body.value, batch) || batch.empty() || batch.size() > MAX_BATCH)
        return Envelope::BadRequest("body is not a JSON array of 1 to 1000 events");
    std::vector<std::string> events;
    // All events are checked before Store is called, so one entry that is not an object refuses
    // the others with it. The stored text is the event written out again, without the caller's
    // spacing.
    for (const Json& event : batch)
    {
        KorvelSDK::DataStruct::RecordDictionary<Json> members;
        if (!KorvelSDK::DataStruct::ReadDictionary(event, members))
            return Envelope::BadRequest("an event of the batch is not a JSON object");
        events.push_back(Text(event));
    }
    // The first event's version stands for the whole batch; the check above has refused an empty
    // batch, so front() is valid.
    return Store(call, "batchOutputConsumeRecord", events, VersionOf(batch.front()), Extra(call));
}

Reply AnalyticsService::Single(const Call& call, const std::string& report)
{
    const auto body = Input::Object(call.body);
    if (!body)
        return Envelope::BadRequest(body.error);
    return Store(call, report, {Text(*body.value)}, VersionOf(*body.value), Extra(call));
}

Reply AnalyticsService::Headers(const Call& call, const std::string& report)
{
    // An empty body is allowed because the data is in the headers. One that is sent must parse as
    // JSON and is then stored as it came.
    if (!call.body.empty())
    {
        if (const auto body = Input::Json(call.body); !body)
            return Envelope::BadRequest(body.error);
    }
    KorvelSDK::DataStruct::RecordMap fields;
    for (const auto& [name, value] : call.headers)
    {
        // Tested before the length, so a long header outside the set is skipped and does not
        // refuse the report. The comparison is exact, so a new entry must be spelt the way Call
        // keeps header names.
        if (!RECORD_FIELDS.count(name))
            continue;
        // A value of 1024 bytes passes, and one of 1025 refuses the report; nothing is cut short.
        if (value.size() > MAX_FIELD)
            return Envelope::BadRequest("header " + name + " is longer than 1024 characters");
        fields.emplace_back(name, value);
    }
    const std::string text = Text(KorvelSDK::DataStruct::WriteDictionary(fields));
    return Store(call, report, {call.body.empty() ? "{}" : call.body}, "", text,
                 report == "saveInviteeData" ? MAX_INVITEES : 0);
}

Reply AnalyticsService::Store(const Call& call, const std::string& report, const std::vector<std::string>& bodies,
                              const std::string& gameVersion, const std::string& extra, std::int64_t perPlayer)
{
    // A report without a usable player is stored under an empty one instead of being refused.
    const std::string player = Input::Player(call).value.value_or("");
    const std::int64_t now = ServiceContext::NowMs();
    bool full = false;
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        if (perPlayer > 0)
        {
            const auto count = session.Query("SELECT COUNT(*) FROM analytics_reports WHERE player = ? AND report = ?",
                                             {player, report});
            // With 99 rows stored the next one is taken and becomes the hundredth; with 100 it is
            // refused. The early return skips the inserts, and full carries the reason out of the
            // callback.
            full = std::stoll(count.at(0).at(0).value_or("0")) >= perPlayer;
            if (full)
                return;
        }
        for (const std::string& body : bodies)
            session.Exec("INSERT INTO analytics_reports (report, player, game_version, body, extra, received_ms) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
                         {report, player, gameVersion, body, extra, now});
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    if (full)
        return Envelope::Refuse(EnvelopeCode::Forbidden, "a player leaves at most 100 invitee records");
    return Envelope::Ok();
}

} // namespace korvel::server
