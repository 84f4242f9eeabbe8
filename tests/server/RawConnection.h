#pragma once

#include <chrono>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvel::server::testing
{

/// A plain TCP connection to a local port for requests no HTTP library would send: bytes go out
/// exactly as written, and the answer's status line is read back.
class RawConnection
{
public:
    explicit RawConnection(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            ::close(fd);
            fd = -1;
        }
        SetReadTimeout(std::chrono::seconds(10));
    }
    ~RawConnection()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd >= 0; }

    /// Sends every byte; false when the peer has gone.
    bool Send(const std::string& bytes)
    {
        std::size_t sent = 0;
        while (fd >= 0 && sent < bytes.size())
        {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return fd >= 0;
    }

    /// Says nothing more will be sent (the peer then sees the end of the stream).
    void EndSending()
    {
        if (fd >= 0)
            ::shutdown(fd, SHUT_WR);
    }

    /// Reads until the peer closes or the time-out passes; everything received.
    std::string ReadAll()
    {
        std::string received;
        char chunk[65536];
        ssize_t n = 0;
        while (fd >= 0 && (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0)
            received.append(chunk, static_cast<std::size_t>(n));
        return received;
    }

    /// The status of the first answer ("HTTP/1.1 413 ..." gives 413); -1 without one.
    int Status()
    {
        std::string received;
        char chunk[4096];
        while (fd >= 0 && received.find("\r\n") == std::string::npos)
        {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            received.append(chunk, static_cast<std::size_t>(n));
        }
        if (received.rfind("HTTP/1.", 0) != 0 || received.size() < 12)
            return -1;
        return std::atoi(received.c_str() + 9);
    }

    /// True when the peer closed the connection (before the time-out).
    bool ClosedByPeer()
    {
        char byte = 0;
        return fd >= 0 && ::recv(fd, &byte, 1, 0) == 0;
    }

    void SetReadTimeout(std::chrono::milliseconds timeout)
    {
        if (fd < 0)
            return;
        timeval value{};
        value.tv_sec = static_cast<long>(timeout.count() / 1000);
        value.tv_usec = static_cast<long>(timeout.count() % 1000) * 1000;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
    }

private:
    int fd = -1;
};

} // namespace korvel::server::testing
