#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


namespace sinkhaven_test
{

/// What the loopback server saw of one request.
struct SeenRequest
{
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;

    bool Has(const std::string& name) const { return headers.find(name) != headers.end(); }
    std::string Header(const std::string& name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string("<absent>") : it->second;
    }
};

/// An HTTP server on 127.0.0.1 at a free port, run on its own thread for one test or benchmark.
/// Routes: /echo (any method, answers "ok:" + body), /missing (404 with a JSON body), /fail (500,
/// no body), /slow (answers only when released or after 5 s), /binary (bytes with a zero inside).
class LoopbackServer
{
public:
    /// `keepAlive` false closes every connection after one answer, so stopping never waits on an idle
    /// kept-alive connection and a burst of requests never starves the server's workers.
    explicit LoopbackServer(bool keepAlive = false)
    {
        server.set_keep_alive_max_count(keepAlive ? 100000 : 1);
        server.set_keep_alive_timeout(1);
        // Answers go out in two writes (head, body); without this the second waits for a delayed ACK.
        server.set_tcp_nodelay(true);
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            seen.push_back({req.method, req.path, req.body, req.headers});
        };
        auto echo = [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("ok:" + req.body, "text/plain");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        server.Put("/echo", echo);
        server.Get("/missing", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 404;
            res.set_content(R"({"code":404,"msg":"no such level"})", "application/json");
        });
        server.Get("/fail", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 500;
        });
        server.Post("/fail", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 500;
        });
        server.Get("/slow", [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(5), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        server.Get("/binary", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(std::string("\x01\x00\x02\xff", 4), "application/octet-stream");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // The socket is bound already, so connections queue up even before the loop starts.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer()
    {
        Release();
        server.stop();
        thread.join();
    }

    /// Lets every /slow request (waiting or to come) answer at once.
    void Release()
    {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    std::vector<SeenRequest> Seen() const
    {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<SeenRequest> seen;
};

} // namespace sinkhaven_test
