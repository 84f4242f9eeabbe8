/*
 * Turns each routed request and its reply into console records. Observe drops the console's own
 * paths, logs the rest, and passes tracking and real-name POSTs on to RecordRefusal and
 * RecordCheck. Requests and refused batches go into the two logs this object holds, while
 * real-name checks go to the realname_checks table. Nothing is recorded until Watch has run.
 */
#include "server/admin/ConsoleRecorder.h"

#include "base/Log.h"
#include "sdk/core/records/AuthenticationCheckForm.h"
#include "sdk/core/records/AuthenticationCheckRespon.h"
#include "sdk/core/records/RecordJson.h"
#include "sdk/core/records/RootData.h"
#include "sdk/core/records/TrackDocument.h"
#include "sdk/core/records/TrackEventKey.h"
#include "server/http/HttpFrontend.h"

namespace korvel::server
{
namespace
{
using Json = nlohmann::ordered_json;
using KorvelSDK::DataStruct::FormText;
using KorvelSDK::DataStruct::RootData;

constexpr const char* TRACKING = "/v1/track/";
constexpr const char* REALNAME = "/app/antiAddiction/authenticationCheck";

/// The envelope of an answer: its code (the HTTP status when it has none) and message.
std::pair<int, std::string> EnvelopeOf(const Reply& reply)
{
    const base::Result<int> code = RootData::CodeOf(reply.body);
    if (!code)
        return {reply.status, ""};
    RootData envelope;
    KorvelSDK::DataStruct::ParseRecord(reply.body, envelope);
    return {*code.value, envelope.msg};
}

// The slash matters: "/console" and "/console/x" match, but "/consoles" counts as game traffic.
bool IsConsolePath(const std::string& path)
{
    return path.starts_with("/admin/") || path == "/console" || path.starts_with("/console/");
}

} // namespace

void ConsoleRecorder::Watch(Router& router)
{
    // The callback keeps this object's address, so the recorder must outlive the router's use of
    // it.
    router.Watch([this](const Call& call, const Reply& reply, double milliseconds) { Observe(call, reply, milliseconds); });
}

void ConsoleRecorder::Observe(const Call& call, const Reply& reply, double milliseconds)
{
    // Logged console requests would take places among the 500 entries meant for the game.
    if (IsConsolePath(call.path))
        return;
    requests.Add(LoggedRequest{0, ServiceContext::NowMs(), call.method, PathWithNames(call), reply.status, milliseconds});
    if (call.method == "POST" && call.path.starts_with(TRACKING))
        RecordRefusal(call, reply);
    else if (call.method == "POST" && call.path == REALNAME)
        RecordCheck(call, reply);
}

std::string ConsoleRecorder::PathWithNames(const Call& call)
{
    // Names come from a sorted map, so a query sent as "z=1&b=2" is logged as "?b&z". Each name is
    // cut to 40 bytes to keep entries short.
    std::string path = HttpFrontend::LoggedPath(call.path);
    char separator = '?';
    for (const auto& [name, value] : call.query)
    {
        path += separator + HttpFrontend::LoggedPath(name.substr(0, 40));
        separator = '&';
    }
    return path;
}

std::string ConsoleRecorder::MaskNumber(const std::string& number)
{
    if (number.size() <= 4)
        return std::string(number.size(), '*');
    // Five characters are the shortest with something left to show: "12345" becomes "12*45".
    return number.substr(0, 2) + std::string(number.size() - 4, '*') + number.substr(number.size() - 2);
}

void ConsoleRecorder::RecordRefusal(const Call& call, const Reply& reply)
{
    const auto [code, message] = EnvelopeOf(reply);
    // Both the HTTP status and the envelope's code must be 200; a 200 reply carrying code 400 is a
    // refusal and is stored with status 400.
    if (reply.status == 200 && code == 200)
        return;
    RefusedBatch batch;
    batch.timeMs = ServiceContext::NowMs();
    batch.appId = HttpFrontend::LoggedPath(call.path.substr(std::string(TRACKING).size()).substr(0, 64));
    batch.status = code;
    batch.reason = message.empty() ? "refused" : message;
    batch.bytes = call.body.size();
    KorvelSDK::DataStruct::TrackDocument document;
    // The parse result is ignored on purpose of the record: without readable events the list is
    // empty and the refusal is still kept.
    KorvelSDK::DataStruct::ParseRecord(call.body, document);
    for (const Json& event : document.events.value_or(std::vector<Json>()))
    {
        KorvelSDK::DataStruct::TrackEventKey key;
        if (KorvelSDK::DataStruct::ReadRecord(event, key) && key.action.kind == FormText::Text && batch.actions.size() < 50)
            batch.actions.push_back(key.action.text.substr(0, 64));
    }
    refusals.Add(std::move(batch));
}

void ConsoleRecorder::RecordCheck(const Call& call, const Reply& reply)
{
    KorvelSDK::DataStruct::AuthenticationCheckForm form;
    KorvelSDK::DataStruct::ParseRecord(call.body, form);
    if (form.idNum.kind != FormText::Text)
        return;
    // The cut to 32 comes before masking, so a longer number shows its characters 31 and 32 as the
    // last two.
    const std::string masked = MaskNumber(form.idNum.text.substr(0, 32));
    const auto [code, message] = EnvelopeOf(reply);
    KorvelSDK::DataStruct::AuthenticationCheckRespon answer;
    std::string result = "refused: " + message;
    // Any isAdult value other than 1 is recorded as a minor.
    if (code == 200 && KorvelSDK::DataStruct::ParseRecord(reply.body, answer) && answer.data)
        result = answer.data->isAdult == 1 ? "passed, adult" : "passed, minor";
    const std::int64_t now = ServiceContext::NowMs();
    const base::Result<> stored = context.storage.Transact([&](StorageSession& session) {
        session.Exec("INSERT INTO realname_checks (checked_ms, result, masked_number) VALUES (?, ?, ?)",
                     {now, result, masked});
        // The inner query finds the oldest of the newest CHECKS times, and rows strictly before it
        // go. With a limit of 3 and times 10, 20, 30, 40, the bound is 20 and 10 is deleted; rows
        // sharing the bound's time stay.
        session.Exec("DELETE FROM realname_checks WHERE checked_ms < (SELECT MIN(checked_ms) FROM (SELECT checked_ms "
                     "FROM realname_checks ORDER BY checked_ms DESC LIMIT ?) AS kept)",
                     {static_cast<std::int64_t>(CHECKS)});
    });
    if (!stored)
        base::Log::Error("console: a real-name check was not recorded: " + stored.error);
}

} // namespace korvel::server
