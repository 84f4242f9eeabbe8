#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "server/http/FrontendSettings.h"
#include "server/http/Router.h"

namespace korvel::server
{

/// One client connection: reads requests within the deadlines of its settings, hands each whole
/// request to the worker pool and writes the answer back. Waiting for a client (its next request, a
/// slow header) holds no thread; only routing does. Refusals the HTTP side makes itself (413, 431,
/// 400) get an envelope, a log line and the connection's close.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    Connection(boost::asio::ip::tcp::socket socket, const Router& router, boost::asio::thread_pool& workers,
               const FrontendSettings& settings);

    /// Begins reading; the connection keeps itself alive until it closes.
    void Start();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    void AwaitRequest();
    void ReadHeader();
    void OnHeader(boost::beast::error_code failure);
    void ReadBody();
    void OnBody(boost::beast::error_code failure);
    /// A refusal for a header the front end will not read on; empty when it may go on.
    std::optional<std::pair<int, std::string>> CheckHeader() const;
    void Dispatch();
    /// Writes an answer; `close` ends the connection after it (and drains what the client still sends).
    void Send(int status, const std::string& contentType, std::string body, bool close,
              const std::vector<std::pair<std::string, std::string>>& headers = {});
    void Refuse(int status, const std::string& message);
    void Log(int status, bool routed) const;
    /// Reads and drops what the client still sends for a short while before closing, so it sees the
    /// answer instead of a reset.
    void Linger();
    void Drain();
    void Close();

    boost::beast::tcp_stream stream;
    boost::beast::flat_buffer buffer;
    const Router& router;
    boost::asio::thread_pool& workers;
    const FrontendSettings& settings;
    std::optional<Parser> parser;
    std::unique_ptr<Response> response;
    std::string method;
    std::string path;
    std::chrono::steady_clock::time_point started;
    std::size_t drained = 0;
};

} // namespace korvel::server
