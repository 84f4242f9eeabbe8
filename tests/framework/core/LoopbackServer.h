#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/http/HttpManager.h"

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
        if (!keepAlive)
            server.set_keep_alive_max_count(1);
        server.set_keep_alive_timeout(1);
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
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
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

/// A bare TCP server on 127.0.0.1 that reads each request head exactly as it came over the wire and
/// then either hangs up without a word (the peer that closes the connection) or answers a fixed
/// "200 OK" with an empty body.
class RawServer
{
public:
    enum class Mode
    {
        HangUp,
        AnswerOk,
    };

    explicit RawServer(Mode mode) : mode(mode)
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~RawServer()
    {
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        thread.join();
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int Accepted() const { return accepted; }
    /// The request heads received, up to and including the blank line.
    std::vector<std::string> Heads() const
    {
        std::lock_guard lock(mutex);
        return heads;
    }

private:
    void Serve()
    {
        while (!stopping)
        {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                break;
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            {
                std::lock_guard lock(mutex);
                heads.push_back(head.substr(0, head.find("\r\n\r\n") + 4));
            }
            ++accepted;
            if (mode == Mode::AnswerOk)
            {
                static constexpr char ANSWER[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::send(client, ANSWER, sizeof ANSWER - 1, MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    Mode mode;
    int listener = -1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    mutable std::mutex mutex;
    std::vector<std::string> heads;
};

/// Pumps the HTTP client frame by frame until `done` holds or a generous safety limit passes; returns
/// the number of frames pumped.
inline int PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(15))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        KorvelFramework::HttpManager::Instance().Update();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

} // namespace sinkhaven_test
