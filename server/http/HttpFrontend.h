#pragma once

#include <memory>
#include <string>

#include "server/http/FrontendSettings.h"
#include "server/http/Router.h"

namespace korvel::server
{

/// The HTTP side: listens on one address and serves every connection from a few event-driven I/O
/// threads, handing whole requests to a pool of workers sized to the cores (see Connection). It
/// refuses oversized bodies and headers with envelopes and logs one line per request (method, path
/// without its query, status, milliseconds), so no open id, uuid, sign or code in a query ever
/// reaches the log.
class HttpFrontend
{
public:
    static constexpr std::size_t MAX_BODY = FrontendSettings::MAX_BODY;

    HttpFrontend(const Router& router, FrontendSettings settings);
    ~HttpFrontend();

    /// Binds `host`:`port` (0 picks a free port); the bound port, or -1 when binding failed.
    int Bind(const std::string& host, int port);
    /// Serves until Stop; returns false when the server could not run.
    bool Run();
    /// Stops serving (from any thread), also when Run has not begun yet; Run returns, or returns at
    /// once when it is called later. Requests being routed finish first.
    void Stop();

    /// True when `host` names this machine only (a loopback address or "localhost").
    static bool IsLoopback(const std::string& host);

    /// The path as logged: control characters replaced, at most 200 characters.
    static std::string LoggedPath(const std::string& path);

private:
    struct Engine;
    void Accept();

    const Router& router;
    const FrontendSettings settings;
    std::unique_ptr<Engine> engine;
};

} // namespace korvel::server
