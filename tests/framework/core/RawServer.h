#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sinkhaven_test
{

/// A bare TCP server on 127.0.0.1 that reads each request head exactly as it came over the wire and
/// then either hangs up without a word (the peer that closes the connection), answers a fixed
/// "200 OK" with an empty body, or answers the first request of a connection and keeps it open, then
/// reads the next request on it and hangs up (a kept-alive link that dies under a request the server
/// already read). Every request is counted, not only every connection.
class RawServer
{
public:
    enum class Mode
    {
        HangUp,
        AnswerOk,
        AnswerThenHangUp,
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
        {
            std::lock_guard lock(mutex);
            for (int client : open)
                ::shutdown(client, SHUT_RDWR);
        }
        for (std::thread& connection : connections)
            connection.join();
        for (int client : open)
            ::close(client);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int Accepted() const { return accepted; }
    /// Requests read from the wire, over every connection.
    int Requests() const
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(heads.size());
    }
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
            ++accepted;
            if (mode != Mode::AnswerThenHangUp)
            {
                if (ReadHead(client) && mode == Mode::AnswerOk)
                    Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                ::close(client);
                continue;
            }
            // Each kept-alive connection waits on its own thread, so a second one is accepted meanwhile.
            {
                std::lock_guard lock(mutex);
                open.push_back(client);
            }
            connections.emplace_back([this, client] {
                if (ReadHead(client))
                    Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                ReadHead(client);
                ::shutdown(client, SHUT_RDWR);
            });
        }
    }

    // Reads one request head and records it; false when the peer closed before a whole head came.
    bool ReadHead(int client)
    {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos)
        {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        std::lock_guard lock(mutex);
        heads.push_back(head.substr(0, head.find("\r\n\r\n") + 4));
        return true;
    }

    static void Send(int client, const std::string& answer)
    {
        (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    Mode mode;
    int listener = -1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    mutable std::mutex mutex;
    std::vector<std::string> heads;
    std::vector<int> open;
    std::vector<std::thread> connections;
};

} // namespace sinkhaven_test
