#include "server/admin/AdminAccess.h"

#include <arpa/inet.h>

#include "base/codec/Base64.h"
#include "server/http/Envelope.h"
#include "server/services/TrackingService.h"

namespace korvel::server
{
namespace
{
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The password of a Basic credential ("user:password" in Base64); empty when it is not one.
std::string BasicPassword(const std::string& encoded)
{
    std::vector<std::uint8_t> bytes;
    if (!KorvelFramework::Utility::Base64::TryDecode(encoded, bytes))
        return "";
    const std::string pair(bytes.begin(), bytes.end());
    const std::size_t colon = pair.find(':');
    return colon == std::string::npos ? "" : pair.substr(colon + 1);
}
} // namespace

AdminAccess::AdminAccess(const std::string& boundHost, std::string token)
    : loopbackOnly(boundHost == "localhost" || IsLoopbackAddress(boundHost)), token(std::move(token))
{
}

bool AdminAccess::IsLoopbackAddress(const std::string& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

bool AdminAccess::IsLoopbackHost(const std::string& host)
{
    std::string name = Lower(host);
    if (name.starts_with("["))
    {
        const std::size_t close = name.find(']');
        if (close == std::string::npos || (close + 1 != name.size() && name[close + 1] != ':'))
            return false;
        name = name.substr(1, close - 1);
        return IsLoopbackAddress(name);
    }
    if (const std::size_t colon = name.find(':'); colon != std::string::npos)
        name = name.substr(0, colon);
    return name == "localhost" || IsLoopbackAddress(name);
}

bool AdminAccess::CarriesToken(const Call& call) const
{
    if (token.empty())
        return false;
    const std::string authorization = call.Header("authorization");
    const std::size_t space = authorization.find(' ');
    if (space == std::string::npos)
        return false;
    const std::string scheme = Lower(authorization.substr(0, space));
    const std::string value = authorization.substr(space + 1);
    const std::string presented = scheme == "bearer" ? value : scheme == "basic" ? BasicPassword(value) : "";
    return TrackingService::SameText(presented, token);
}

std::optional<Reply> AdminAccess::Refusal(const Call& call) const
{
    if (CarriesToken(call))
        return std::nullopt;
    if (loopbackOnly && IsLoopbackAddress(call.peer) && IsLoopbackHost(call.Header("host")))
        return std::nullopt;
    Reply refusal = Envelope::Error(EnvelopeCode::Unauthorized, token.empty() ? "the console answers this machine only"
                                                                              : "the console needs the admin token");
    if (!token.empty())
        refusal.headers.emplace_back("WWW-Authenticate", "Basic realm=\"korvel console\", charset=\"UTF-8\"");
    return refusal;
}

Router::Handler AdminAccess::Guard(Router::Handler handler) const
{
    return [this, handler = std::move(handler)](const Call& call) {
        std::optional<Reply> refusal = Refusal(call);
        Reply reply = refusal ? *refusal : handler(call);
        Protect(reply);
        return reply;
    };
}

void AdminAccess::Protect(Reply& reply)
{
    reply.headers.emplace_back("Content-Security-Policy", "default-src 'self'; img-src 'self' data:; object-src 'none'; "
                                                          "base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    reply.headers.emplace_back("Cache-Control", "no-store");
    reply.headers.emplace_back("Referrer-Policy", "no-referrer");
}

} // namespace korvel::server
