#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/http/Router.h"

namespace httplib
{
class Server;
struct Request;
struct Response;
}

namespace korvel::server
{

/// The HTTP side: listens on one address, turns each request into a Call for the router, refuses
/// bodies over 1 MiB with a 413 envelope, and logs one line per request (method, path without its
/// query, status, milliseconds), so no open id, uuid, sign or code in a query ever reaches the log.
class HttpFrontend
{
public:
    static constexpr std::size_t MAX_BODY = 1024u * 1024u;

    /// `threads` request workers; each kept-alive connection occupies one while it lasts.
    HttpFrontend(const Router& router, int threads);
    ~HttpFrontend();

    /// Binds `host`:`port` (0 picks a free port); the bound port, or -1 when binding failed.
    int Bind(const std::string& host, int port);
    /// Serves until Stop; returns false when the server could not run.
    bool Run();
    /// Stops serving (from any thread), also when Run has not reached its accept loop yet; Run returns,
    /// or returns at once when it is called later.
    void Stop();

    /// The path as logged: control characters replaced, at most 200 characters.
    static std::string LoggedPath(const std::string& path);

private:
    void Serve(const httplib::Request& request, httplib::Response& response) const;
    /// Time since routing of this request began, as "1.2ms"; "-" for a request refused before routing
    /// (a broken request line).
    std::string Elapsed(const httplib::Request& request);

    enum class RunState
    {
        Idle,
        Serving,
        Finished
    };

    const Router& router;
    std::unique_ptr<httplib::Server> http;
    std::mutex runMutex;
    std::condition_variable runFinished;
    RunState runState = RunState::Idle;
    bool stopRequested = false;
    std::mutex timingMutex;
    /// Start of each request being served, by its object (which lives for the whole request).
    std::unordered_map<const void*, std::chrono::steady_clock::time_point> started;
};

} // namespace korvel::server
