#include "server/services/TrackingService.h"

#include <cctype>

#include "base/codec/Ecryption.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"

namespace korvel::server
{
namespace
{
constexpr const char* PREFIX = "/v1/track/";

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

void TrackingService::Register(Router& router)
{
    router.AddPrefix("POST", PREFIX, [this](const Call& call) { return Track(call); });
}

bool TrackingService::SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

Reply TrackingService::Track(const Call& call)
{
    const std::string appId = call.path.substr(std::string(PREFIX).size());
    if (!Input::IsIdentifier(appId) || appId.find('/') != std::string::npos)
        return Envelope::BadRequest("the app id in the path is missing or malformed");
    const auto seed = context.seed.Current();
    const auto app = seed->trackingApps.find(appId);
    if (app == seed->trackingApps.end())
        return Envelope::Error(EnvelopeCode::NotFound, "unknown app");
    const std::string expected = KorvelFramework::Utility::Ecryption::MD5HashString(call.body + app->second);
    if (!SameText(Lower(call.Header("sign")), expected))
        return Envelope::Error(EnvelopeCode::Forbidden, "sign does not match the body");

    std::string error;
    const auto body = Input::Object(call.body, error);
    if (!body)
        return Envelope::BadRequest(error);
    const auto events = body->find("$events");
    if (events == body->end() || !events->is_array() || events->size() > MAX_EVENTS)
        return Envelope::BadRequest("$events is missing or not an array of at most 1000 events");
    for (const auto& event : *events)
        if (!event.is_object() || !event.contains("$action") || !event["$action"].is_string())
            return Envelope::BadRequest("an event is not an object with a text $action");
    const std::string uid = body->contains("$uid") && (*body)["$uid"].is_string() ? (*body)["$uid"].get<std::string>() : "";
    const std::int64_t now = ServiceContext::NowMs();
    const auto failed = context.storage.Transact([&](StorageSession& session) {
        for (const auto& event : *events)
        {
            // ($uid, $seq, $time) names one event of one process: a batch that comes again (its answer
            // was lost, the game was killed before it heard it) is accepted and kept once.
            const auto seq = event.find("$seq");
            const auto time = event.find("$time");
            if (seq != event.end() && seq->is_number_integer() && time != event.end() && time->is_number_integer() &&
                session.Exec("INSERT INTO tracking_seen (app_id, uid, seq, event_time) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (app_id, uid, seq, event_time) DO NOTHING",
                             {appId, uid, seq->get<std::int64_t>(), time->get<std::int64_t>()}) == 0)
                continue;
            session.Exec("INSERT INTO tracking_events (app_id, uid, action, event, received_ms) VALUES (?, ?, ?, ?, ?)",
                         {appId, uid, event["$action"].get<std::string>(),
                          event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), now});
        }
    });
    if (failed)
        return Envelope::StorageFailed(*failed);
    return Envelope::Ok(nlohmann::ordered_json{{"accepted", events->size()}});
}

} // namespace korvel::server
