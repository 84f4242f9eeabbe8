#include "server/http/CrossOrigin.h"

#include <algorithm>

#include "server/http/Envelope.h"

namespace korvel::server
{
namespace
{
bool ConsolePath(const std::string& path) { return path.starts_with("/admin/") || path.starts_with("/console"); }

// A header list as a browser sends it ("content-type,channel"): names only, nothing that could end a line.
bool IsHeaderList(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == ',' || c == ' ';
    });
}

bool IsGameMethod(const std::string& method) { return method == "GET" || method == "POST" || method == "PUT"; }
} // namespace

bool CrossOrigin::Allows(const std::string& origin) const
{
    return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
}

void CrossOrigin::Register(Router& router) const
{
    if (origins.empty())
        return;
    // The console's own, longer prefixes still win for its paths and refuse.
    router.AddPrefix("OPTIONS", "/", [this](const Call& call) { return Preflight(call); });
    router.Decorate([this](const Call& call, Reply& reply) { Mark(call, reply); });
}

Reply CrossOrigin::Preflight(const Call& call) const
{
    const std::string origin = call.Header("origin");
    const std::string headers = call.Header("access-control-request-headers");
    if (ConsolePath(call.path) || !Allows(origin) || !IsGameMethod(call.Header("access-control-request-method")) ||
        !IsHeaderList(headers))
        return Envelope::Error(EnvelopeCode::Forbidden, "cross-origin requests from this origin are refused");
    Reply reply{204, "text/plain", "", {}};
    reply.headers.emplace_back("Access-Control-Allow-Methods", METHODS);
    if (!headers.empty())
        reply.headers.emplace_back("Access-Control-Allow-Headers", headers);
    reply.headers.emplace_back("Access-Control-Max-Age", "600");
    return reply;
}

void CrossOrigin::Mark(const Call& call, Reply& reply) const
{
    if (ConsolePath(call.path))
        return;
    const std::string origin = call.Header("origin");
    if (!Allows(origin))
        return;
    reply.headers.emplace_back("Access-Control-Allow-Origin", origin);
    reply.headers.emplace_back("Vary", "Origin");
}

} // namespace korvel::server
