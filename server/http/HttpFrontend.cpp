#include "server/http/HttpFrontend.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "server/http/Envelope.h"

namespace korvel::server
{
namespace
{
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Call ToCall(const httplib::Request& request)
{
    Call call;
    call.method = request.method;
    call.path = request.path;
    for (const auto& [name, value] : request.params)
        call.query.emplace(name, value);
    for (const auto& [name, value] : request.headers)
        call.headers.emplace(Lower(name), value);
    call.body = request.body;
    call.peer = request.remote_addr;
    return call;
}

std::string Milliseconds(std::chrono::steady_clock::duration elapsed)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1fms", std::chrono::duration<double, std::milli>(elapsed).count());
    return text;
}
} // namespace

HttpFrontend::HttpFrontend(const Router& router, int threads) : router(router), http(std::make_unique<httplib::Server>())
{
    const std::size_t workers = static_cast<std::size_t>(std::max(2, threads));
    http->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    http->set_payload_max_length(MAX_BODY);
    http->set_keep_alive_max_count(1000);
    // Answers go out as header and body writes; without this each waits on the client's delayed ACK.
    http->set_tcp_nodelay(true);
    http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(timingMutex);
        started[&request] = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto serve = [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); };
    http->Get(".*", serve);
    http->Post(".*", serve);
    http->Put(".*", serve);
    http->Delete(".*", serve);
    http->Patch(".*", serve);
    // Preflights reach the router too, which refuses them.
    http->Options(".*", serve);
    // Answers the library makes itself (413 for a large body, 400 for a broken request) get an envelope too.
    http->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        const std::string message = response.status == 413 ? "body larger than 1 MiB" : "request refused";
        response.set_content(Envelope::Text(response.status, message, nullptr), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }));
    http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        engine::Log::Info(request.method + " " + LoggedPath(request.path) + " " + std::to_string(response.status) + " " +
                          Elapsed(request));
    });
}

HttpFrontend::~HttpFrontend() = default;

std::string HttpFrontend::Elapsed(const httplib::Request& request)
{
    std::lock_guard lock(timingMutex);
    const auto found = started.find(&request);
    if (found == started.end())
        return "-";
    const auto elapsed = std::chrono::steady_clock::now() - found->second;
    started.erase(found);
    return Milliseconds(elapsed);
}

std::string HttpFrontend::LoggedPath(const std::string& path)
{
    // The path arrives decoded: a "%0A" in it must not start a forged log line.
    std::string logged = path.substr(0, 200);
    for (char& c : logged)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return logged;
}

void HttpFrontend::Serve(const httplib::Request& in, httplib::Response& out) const
{
    Reply reply;
    try
    {
        reply = router.Dispatch(ToCall(in));
    }
    catch (const std::exception& failure)
    {
        engine::Log::Error(std::string("request failed: ") + failure.what());
        reply = Envelope::Error(EnvelopeCode::ServerError, "internal error");
    }
    out.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        out.set_header(name, value);
    out.set_content(reply.body, reply.contentType.c_str());
}

int HttpFrontend::Bind(const std::string& host, int port)
{
    if (port == 0)
        return http->bind_to_any_port(host.c_str());
    return http->bind_to_port(host.c_str(), port) ? port : -1;
}

bool HttpFrontend::Run()
{
    {
        std::lock_guard lock(runMutex);
        if (stopRequested)
            return true;
        runState = RunState::Serving;
    }
    const bool ran = http->listen_after_bind();
    {
        std::lock_guard lock(runMutex);
        runState = RunState::Finished;
    }
    runFinished.notify_all();
    return ran;
}

void HttpFrontend::Stop()
{
    std::unique_lock lock(runMutex);
    stopRequested = true;
    // The listener only closes once its accept loop has begun, so a stop that comes between the bind
    // and that moment is repeated until Run has returned.
    while (runState == RunState::Serving)
    {
        lock.unlock();
        http->stop();
        lock.lock();
        runFinished.wait_for(lock, std::chrono::milliseconds(5), [this] { return runState != RunState::Serving; });
    }
}

} // namespace korvel::server
