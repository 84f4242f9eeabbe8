#pragma once

#include <optional>
#include <string>

#include "server/http/Router.h"

namespace korvel::server
{

/// Who may use the publisher console and its admin routes. Bound to loopback, the server lets in a
/// loopback peer that also names a loopback host, so a page elsewhere cannot reach the console through
/// a name it points at this machine. Bound beyond loopback, only a request carrying the admin token of
/// the server's settings gets in ("Authorization: Bearer TOKEN", or Basic with the token as password,
/// which a browser asks for itself); the token also opens the console from afar on a loopback server.
/// Everything else answers 401.
class AdminAccess
{
public:
    /// `boundHost` is the address the server listens on; `token` may be empty (no token accepted).
    AdminAccess(const std::string& boundHost, std::string token);

    /// True when the server listens on a loopback address only.
    bool LoopbackOnly() const { return loopbackOnly; }
    /// Nothing when the call may go on; otherwise the 401 answer to send.
    std::optional<Reply> Refusal(const Call& call) const;

    /// `handler` behind the check; every answer, refusals too, carries the console's headers (Protect).
    /// The access object must outlive the handler.
    Router::Handler Guard(Router::Handler handler) const;

    /// Adds the headers every console answer carries: a content policy that allows this server's own
    /// files only, no sniffing, no caching, no referrer.
    static void Protect(Reply& reply);

    /// 127.0.0.0/8, ::1 and IPv4-mapped loopback addresses.
    static bool IsLoopbackAddress(const std::string& address);
    /// A Host header value (with or without its port) that names this machine's loopback.
    static bool IsLoopbackHost(const std::string& host);

private:
    bool CarriesToken(const Call& call) const;

    bool loopbackOnly = true;
    std::string token;
};

} // namespace korvel::server
