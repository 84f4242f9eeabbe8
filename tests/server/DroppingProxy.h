#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace korvel::server::testing
{

/// A loopback TCP relay in front of a server that counts every request it reads, by path, and for
/// the paths it is told to drop hands the request to the server, waits for the server's answer and
/// then hangs up on the client without it: the link that dies after the server acted. Other requests
/// are relayed with their answers, and their connections kept for the client's next request.
class DroppingProxy
{
public:
    DroppingProxy(int upstreamPort, std::set<std::string> dropped) : upstream(upstreamPort), drop(std::move(dropped))
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 64);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        acceptor = std::thread([this] { Accept(); });
    }
    ~DroppingProxy()
    {
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        acceptor.join();
        for (std::thread& connection : connections)
            connection.join();
    }
    DroppingProxy(const DroppingProxy&) = delete;
    DroppingProxy& operator=(const DroppingProxy&) = delete;

    int Port() const { return port; }
    /// Requests read from the wire for a path (without the query).
    int Requests(const std::string& path) const
    {
        std::lock_guard lock(mutex);
        const auto it = seen.find(path);
        return it == seen.end() ? 0 : it->second;
    }

private:
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        return address;
    }

    void Accept()
    {
        while (!stopping)
        {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                break;
            connections.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // Reads one HTTP message (head and a Content-Length body); empty when the peer closed first.
    static std::string ReadMessage(int socket)
    {
        std::string data;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        std::size_t want = 0;
        while (true)
        {
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos)
            {
                std::string head = data.substr(0, headEnd);
                for (char& c : head)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const std::size_t at = head.find("content-length:");
                want = headEnd + 4 + (at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 15, nullptr, 10));
            }
            if (headEnd != std::string::npos && data.size() >= want)
                return data;
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0)
                return headEnd == std::string::npos ? std::string() : data;
            data.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Relays requests of one kept-alive client connection until one is dropped or the client goes.
    void Serve(int client)
    {
        while (!stopping && Relay(client))
        {
        }
    }

    // One request: counted, handed to the server, answered unless its path is dropped.
    bool Relay(int client)
    {
        const std::string request = ReadMessage(client);
        if (request.empty())
            return false;
        const std::size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        path = path.substr(0, path.find('?'));
        {
            std::lock_guard lock(mutex);
            ++seen[path];
        }
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(upstream);
        std::string answer;
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        {
            (void)::send(server, request.data(), request.size(), MSG_NOSIGNAL);
            answer = ReadMessage(server);
        }
        ::close(server);
        if (drop.count(path) || answer.empty())
            return false;
        return ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(answer.size());
    }

    int upstream;
    std::set<std::string> drop;
    int listener = -1;
    int port = 0;
    std::thread acceptor;
    std::vector<std::thread> connections;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, int> seen;
};

} // namespace korvel::server::testing
