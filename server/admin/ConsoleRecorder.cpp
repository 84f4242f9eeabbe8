#include "server/admin/ConsoleRecorder.h"

#include "base/JsonText.h"
#include "base/Log.h"
#include "server/http/HttpFrontend.h"

namespace korvel::server
{
namespace
{
using Json = nlohmann::ordered_json;

constexpr const char* TRACKING = "/v1/track/";
constexpr const char* REALNAME = "/app/antiAddiction/authenticationCheck";

/// The envelope of an answer: its code (the HTTP status when it has none) and message.
std::pair<int, std::string> EnvelopeOf(const Reply& reply)
{
    const Json body = base::JsonText::ParseOrDiscarded(reply.body);
    if (!body.is_object() || !body.contains("code") || !body["code"].is_number_integer())
        return {reply.status, ""};
    return {body["code"].get<int>(), body.value("msg", std::string())};
}

bool IsConsolePath(const std::string& path)
{
    return path.starts_with("/admin/") || path == "/console" || path.starts_with("/console/");
}

} // namespace

void ConsoleRecorder::Watch(Router& router)
{
    router.Watch([this](const Call& call, const Reply& reply, double milliseconds) { Observe(call, reply, milliseconds); });
}

void ConsoleRecorder::Observe(const Call& call, const Reply& reply, double milliseconds)
{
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
    return number.substr(0, 2) + std::string(number.size() - 4, '*') + number.substr(number.size() - 2);
}

void ConsoleRecorder::RecordRefusal(const Call& call, const Reply& reply)
{
    const auto [code, message] = EnvelopeOf(reply);
    if (reply.status == 200 && code == 200)
        return;
    RefusedBatch batch;
    batch.timeMs = ServiceContext::NowMs();
    batch.appId = HttpFrontend::LoggedPath(call.path.substr(std::string(TRACKING).size()).substr(0, 64));
    batch.status = code;
    batch.reason = message.empty() ? "refused" : message;
    batch.bytes = call.body.size();
    const Json body = base::JsonText::ParseOrDiscarded(call.body);
    if (body.is_object() && body.contains("$events") && body["$events"].is_array())
        for (const Json& event : body["$events"])
            if (event.is_object() && event.contains("$action") && event["$action"].is_string() && batch.actions.size() < 50)
                batch.actions.push_back(event["$action"].get<std::string>().substr(0, 64));
    refusals.Add(std::move(batch));
}

void ConsoleRecorder::RecordCheck(const Call& call, const Reply& reply)
{
    const Json body = base::JsonText::ParseOrDiscarded(call.body);
    if (!body.is_object() || !body.contains("idNum") || !body["idNum"].is_string())
        return;
    const std::string masked = MaskNumber(body["idNum"].get<std::string>().substr(0, 32));
    const auto [code, message] = EnvelopeOf(reply);
    const Json answer = base::JsonText::ParseOrDiscarded(reply.body);
    std::string result = "refused: " + message;
    if (code == 200 && answer.is_object() && answer.contains("data") && answer["data"].is_object())
        result = answer["data"].value("isAdult", 0) == 1 ? "passed, adult" : "passed, minor";
    const std::int64_t now = ServiceContext::NowMs();
    const auto failed = context.storage.Transact([&](StorageSession& session) {
        session.Exec("INSERT INTO realname_checks (checked_ms, result, masked_number) VALUES (?, ?, ?)",
                     {now, result, masked});
        session.Exec("DELETE FROM realname_checks WHERE checked_ms < (SELECT MIN(checked_ms) FROM (SELECT checked_ms "
                     "FROM realname_checks ORDER BY checked_ms DESC LIMIT ?) AS kept)",
                     {static_cast<std::int64_t>(CHECKS)});
    });
    if (failed)
        base::Log::Error("console: a real-name check was not recorded: " + *failed);
}

} // namespace korvel::server
