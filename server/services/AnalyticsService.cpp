/*
 * Takes analytics reports over HTTP and writes them as rows of analytics_reports. Register binds
 * each path to one of three handlers, which differ in where the data sits: an array of events, one
 * JSON object, or the request headers. Each handler checks its input first and then passes
 * finished texts to Store, which adds the player and the time. A refused report therefore writes
 * nothing.
 */
#include "server/services/AnalyticsService.h"

#include <set>

#include "server/http/Envelope.h"
#include "server/http/Input.h"

namespace korvel::server
{
namespace
{
// Headers every request carries or the transport adds: not part of an invitee record.
const std::set<std::string> TRANSPORT = {"host", "content-length", "content-type", "user-agent", "accept",
                                         "accept-encoding", "connection", "keep-alive", "remote_addr",
                                         "remote_port", "local_addr", "local_port", "expect"};

std::string VersionOf(const nlohmann::ordered_json& body)
{
    // The first spelling present wins. A string is taken without quotes and another value as its
    // JSON text, so "1.2" gives 1.2 and the number 12 gives 12.
    for (const char* name : {"gameVersion", "gameversion"})
        if (body.is_object() && body.contains(name))
            return body[name].is_string() ? body[name].get<std::string>() : body[name].dump();
    return "";
}

std::string Extra(const Call& call)
{
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    for (const char* name : {"device", "miniPlatform", "channel", "platform"})
        if (!call.Header(name).empty())
            extra[name] = call.Header(name);
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw, and header values can hold such bytes.
    return extra.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
} // namespace

void AnalyticsService::Register(Router& router)
{
    router.Add("POST", "/app/events/batchOutputConsumeRecord", [this](const Call& call) { return Batch(call); });
    for (const char* path : {"/app/events/consumeOutputEvents", "/app/events/customEventsPro", "/mini/events/levelRecord",
                             "/mini/events/adRecord"})
    {
        // The report name is what follows the last slash: in "/app/events/consumeOutputEvents"
        // that slash is at index 11, so the name is "consumeOutputEvents". The lambda copies it
        // because this string ends with the loop pass.
        const std::string report = std::string(path).substr(std::string(path).rfind('/') + 1);
        router.Add("POST", path, [this, report](const Call& call) { return Single(call, report); });
    }
    router.Add("POST", "/mini/events/shareEvents", [this](const Call& call) { return Headers(call, "shareEvents"); });
    router.Add("POST", "/mini/events/saveInviteeData", [this](const Call& call) { return Headers(call, "saveInviteeData"); });
}

Reply AnalyticsService::Batch(const Call& call)
{
    std::string error;
    const auto body = Input::Json(call.body, error);
    if (!body)
        return Envelope::BadRequest(error);
    // The empty case must be refused here because front() below needs an element. The message
    // spells out the limit, so it has to change along with MAX_BATCH.
    if (!body->is_array() || body->empty() || body->size() > MAX_BATCH)
        return Envelope::BadRequest("body is not a JSON array of 1 to 1000 events");
    std::vector<std::string> events;
    for (const auto& event : *body)
    {
        if (!event.is_object())
            return Envelope::BadRequest("an event of the batch is not a JSON object");
        events.push_back(event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    // All rows of the batch carry the version found in its first event.
    return Store(call, "batchOutputConsumeRecord", events, VersionOf(body->front()), Extra(call));
}

Reply AnalyticsService::Single(const Call& call, const std::string& report)
{
    std::string error;
    const auto body = Input::Object(call.body, error);
    if (!body)
        return Envelope::BadRequest(error);
    return Store(call, report, {body->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)},
                 VersionOf(*body), Extra(call));
}

Reply AnalyticsService::Headers(const Call& call, const std::string& report)
{
    std::string error;
    if (!call.body.empty() && !Input::Json(call.body, error))
        return Envelope::BadRequest(error);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // The openid and uuid headers are not in TRANSPORT, so they are kept in these fields as well
    // as supplying the player.
    for (const auto& [name, value] : call.headers)
        if (!TRANSPORT.count(name))
            fields[name] = value;
    const std::string text = fields.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // A body that parsed is stored exactly as sent, not written out again as in Single; an empty
    // one becomes an empty object.
    return Store(call, report, {call.body.empty() ? "{}" : call.body}, "", text);
}

Reply AnalyticsService::Store(const Call& call, const std::string& report, const std::vector<std::string>& bodies,
                              const std::string& gameVersion, const std::string& extra)
{
    std::string ignored;
    // A missing player is no reason to refuse a report: the error is dropped and the row gets an
    // empty player.
    const std::string player = Input::Player(call, ignored);
    const std::int64_t now = ServiceContext::NowMs();
    // The rows go in through one Transact call and share one received_ms, so a batch can be
    // recognised by its time.
    const auto failed = context.storage.Transact([&](StorageSession& session) {
        for (const std::string& body : bodies)
            session.Exec("INSERT INTO analytics_reports (report, player, game_version, body, extra, received_ms) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
                         {report, player, gameVersion, body, extra, now});
    });
    if (failed)
        return Envelope::StorageFailed(*failed);
    return Envelope::Ok();
}

} // namespace korvel::server
