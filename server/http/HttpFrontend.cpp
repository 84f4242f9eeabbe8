#include "server/http/HttpFrontend.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include <thread>
#include <vector>

#include "base/Log.h"
#include "server/http/Connection.h"

namespace korvel::server
{
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace
{
constexpr auto ACCEPT_RETRY = std::chrono::milliseconds(100);
}

/// The event loop, its listener and the request workers.
struct HttpFrontend::Engine
{
    explicit Engine(int workers) : pool(static_cast<std::size_t>(workers)) {}

    net::io_context io;
    tcp::acceptor acceptor{io};
    net::steady_timer retry{io};
    net::thread_pool pool;
};

HttpFrontend::HttpFrontend(const Router& router, FrontendSettings settings)
    : router(router), settings(settings), engine(std::make_unique<Engine>(settings.Workers()))
{
}

HttpFrontend::~HttpFrontend()
{
    engine->io.stop();
    engine->pool.join();
}

std::string HttpFrontend::LoggedPath(const std::string& path)
{
    // The path arrives decoded: a "%0A" in it must not start a forged log line.
    std::string logged = path.substr(0, 200);
    // The cast matters where char is signed: bytes of a UTF-8 character would be negative and
    // count as control characters.
    for (char& c : logged)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return logged;
}

bool HttpFrontend::IsLoopback(const std::string& host)
{
    if (host == "localhost")
        return true;
    boost::system::error_code failure;
    const net::ip::address address = net::ip::make_address(host, failure);
    return !failure && address.is_loopback();
}

int HttpFrontend::Bind(const std::string& host, int port)
{
    boost::system::error_code failure;
    tcp::resolver resolver(engine->io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, failure);
    if (failure || found.empty())
        return -1;
    const tcp::endpoint endpoint = *found.begin();
    tcp::acceptor& acceptor = engine->acceptor;
    acceptor.open(endpoint.protocol(), failure);
    if (!failure)
        acceptor.set_option(net::socket_base::reuse_address(true), failure);
    if (!failure)
        acceptor.bind(endpoint, failure);
    if (!failure)
        acceptor.listen(net::socket_base::max_listen_connections, failure);
    if (failure)
    {
        acceptor.close(failure);
        return -1;
    }
    return acceptor.local_endpoint().port();
}

void HttpFrontend::Accept()
{
    engine->acceptor.async_accept(net::make_strand(engine->io), [this](boost::system::error_code failure, tcp::socket socket) {
        if (failure == net::error::operation_aborted || !engine->acceptor.is_open())
            return;
        if (!failure)
        {
            std::make_shared<Connection>(std::move(socket), router, engine->pool, settings)->Start();
            return Accept();
        }
        // Out of file descriptors or the like: wait a little instead of spinning on the error.
        base::Log::Warning("accept failed: " + failure.message());
        engine->retry.expires_after(ACCEPT_RETRY);
        engine->retry.async_wait([this](boost::system::error_code) { Accept(); });
    });
}

bool HttpFrontend::Run()
{
    if (!engine->acceptor.is_open())
        return false;
    Accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < settings.ioThreads; ++i)
        threads.emplace_back([this] { engine->io.run(); });
    engine->io.run();
    for (std::thread& thread : threads)
        thread.join();
    // Requests being routed finish before Run returns, so their writes are committed.
    engine->pool.join();
    return true;
}

void HttpFrontend::Stop()
{
    // A stopped io_context returns from run at once, also from a run that begins later.
    engine->io.stop();
}

} // namespace korvel::server
