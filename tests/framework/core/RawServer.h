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

} // namespace sinkhaven_test
