/*
 * Accepts signed batches of tracking events and stores them in one transaction. Track finds the
 * app's key by the id in the path and checks the signature over the raw body before it parses
 * anything. It then reads the key fields of the whole batch, so one malformed event refuses all of
 * it before storage is touched. Events that carry a sequence number and a time are filtered
 * against those already seen.
 */
#include "server/services/TrackingService.h"

#include <cctype>

#include "base/codec/Ecryption.h"
#include "server/http/Envelope.h"
#include "server/http/Input.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/TrackAccepted.h"
#include "sdk/core/records/TrackDocument.h"
#include "sdk/core/records/TrackEventKey.h"

namespace korvel::server
{
namespace
{
using KorvelSDK::DataStruct::FormText;
using KorvelSDK::DataStruct::TrackDocument;
using KorvelSDK::DataStruct::TrackEventKey;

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

// Collects the differing bits of all positions instead of stopping at the first mismatch. Only a
// difference in length returns early.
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
    // "/v1/track/game1" gives "game1". The cut relies on the route's prefix match, since substr
    // throws when the path is shorter than PREFIX.
    const std::string appId = call.path.substr(std::string(PREFIX).size());
    if (!Input::IsIdentifier(appId) || appId.find('/') != std::string::npos)
        return Envelope::BadRequest("the app id in the path is missing or malformed");
    const auto seed = context.seed.Current();
    // An iterator into seed, so seed is held in a local for as long as app is used.
    const auto app = seed->trackingApps.find(appId);
    if (app == seed->trackingApps.end())
        return Envelope::Error(EnvelopeCode::NotFound, "unknown app");
    const std::string expected = KorvelFramework::Utility::Ecryption::MD5HashString(call.body + app->second);
    // Only the header is lowered, so upper-case hex from a client matches as long as MD5HashString
    // itself gives lower case.
    if (!SameText(Lower(call.Header("sign")), expected))
        return Envelope::Error(EnvelopeCode::Forbidden, "sign does not match the body");

    TrackDocument document;
    if (const base::Result<> read = Input::ReadForm(call.body, document); !read)
        return Envelope::BadRequest(read.error);
    if (!document.events || document.events->size() > MAX_EVENTS)
        return Envelope::BadRequest("$events is missing or not an array of at most 1000 events");
    std::vector<TrackEventKey> keys(document.events->size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!KorvelSDK::DataStruct::ReadRecord((*document.events)[i], keys[i]) || keys[i].action.kind != FormText::Text)
            return Envelope::BadRequest("an event is not an object with a text $action");
    // A $uid that is absent or not a text is stored as empty text; the batch is not refused for
    // it.
    const std::string uid = document.uid.kind == FormText::Text ? document.uid.text : "";
    const std::int64_t now = ServiceContext::NowMs();
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            // ($uid, $seq, $time) names one event of one process: a batch that comes again (its answer
            // was lost, the game was killed before it heard it) is accepted and kept once.
            const TrackEventKey& key = keys[i];
            // Both must be JSON numbers that read as integers. Otherwise the event skips the
            // duplicate check and is inserted each time it arrives.
            const auto seq = key.seq.kind == FormText::Number ? Input::Integer(key.seq.text) : std::nullopt;
            const auto time = key.time.kind == FormText::Number ? Input::Integer(key.time.text) : std::nullopt;
            if (seq && time &&
                session.Exec("INSERT INTO tracking_seen (app_id, uid, seq, event_time) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (app_id, uid, seq, event_time) DO NOTHING",
                             {appId, uid, *seq, *time}) == 0)
                continue;
            // Shares the transaction with the tracking_seen row: if this insert fails, that mark
            // must go too, or the resent event would be dropped as a duplicate. The replace
            // handler swaps invalid UTF-8 for a substitute character, where the default one would
            // throw.
            session.Exec("INSERT INTO tracking_events (app_id, uid, action, event, received_ms) VALUES (?, ?, ?, ?, ?)",
                         {appId, uid, key.action.text,
                          (*document.events)[i].dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), now});
        }
    });
    if (!stored)
        return Envelope::StorageFailed(stored.error);
    // Counts the events received, including repeats that were skipped, so a resent batch gets the
    // same answer as the first.
    return Envelope::Ok(WriteRecord(KorvelSDK::DataStruct::TrackAccepted{static_cast<std::int64_t>(keys.size())}));
}

} // namespace korvel::server
