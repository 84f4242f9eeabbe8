/*
 * Drives one HTTP connection as a chain of asynchronous steps: wait for bytes, read and check the
 * header, read the body, run the router on a worker thread, write the reply. After the write the
 * chain returns to AwaitRequest, or lingers and closes. Each pending step holds shared_from_this,
 * so a shared_ptr must own the object before Start, and it lives while a step is outstanding.
 * Buffer, parser, response and the logged fields are shared by the steps without a lock, which
 * works because each step starts the next and none overlap.
 */
#include "server/http/Connection.h"

#include <boost/asio/post.hpp>

#include <cstdio>

#include "base/Log.h"
#include "server/http/ContentDecoder.h"
#include "server/http/Envelope.h"
#include "server/http/HttpFrontend.h"
#include "server/http/RequestTarget.h"

namespace korvel::server
{
namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace
{
// Bounds for Linger: how much is read and thrown away after the last reply, and for how long.
constexpr std::size_t DRAIN_BYTES = 8u * 1024u * 1024u;
constexpr auto DRAIN_TIME = std::chrono::seconds(2);

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// An exception leaving a pool thread would end the program, so it becomes an error reply here. Its
// text goes to the log, and the client sees just "internal error".
Reply Route(const Router& router, const Call& call)
{
    try
    {
        return router.Dispatch(call);
    }
    catch (const std::exception& failure)
    {
        base::Log::Error(std::string("request failed: ") + failure.what());
        return Envelope::Error(EnvelopeCode::ServerError, "internal error");
    }
}

// Also covers resets, timeouts and cancelled operations: cases where the connection is closed
// without an answer.
bool IsEndOfStream(const beast::error_code& failure)
{
    return failure == http::error::end_of_stream || failure == net::error::eof ||
           failure == net::error::connection_reset || failure == beast::error::timeout ||
           failure == net::error::operation_aborted;
}

/// The refusal of a request the parser could not read to its end.
std::pair<int, std::string> ParseRefusal(const beast::error_code& failure)
{
    // The two limits are those ReadHeader sets on the parser.
    if (failure == http::error::header_limit)
        return {431, "request header fields too large"};
    if (failure == http::error::body_limit)
        return {413, "body larger than 1 MiB"};
    return {400, "malformed request: " + failure.message()};
}
} // namespace

Connection::Connection(net::ip::tcp::socket socket, const Router& router, net::thread_pool& workers,
                       const FrontendSettings& settings)
    : stream(std::move(socket)), router(router), workers(workers), settings(settings)
{
}

void Connection::Start()
{
    // Turns off Nagle's algorithm, so a small reply is not held back waiting for an
    // acknowledgement.
    stream.socket().set_option(net::ip::tcp::no_delay(true));
    AwaitRequest();
}

void Connection::AwaitRequest()
{
    // A kept-alive connection parks here between requests: only a read is pending, no thread waits.
    if (buffer.size() > 0)
        return ReadHeader();
    // Reading raw bytes first gives the idle wait its own timeout; the header's time starts once
    // something has arrived. Bytes already buffered behind the previous request skip this wait.
    stream.expires_after(settings.idleTimeout);
    stream.async_read_some(buffer.prepare(4096), [self = shared_from_this()](beast::error_code failure, std::size_t read) {
        if (failure)
            return self->Close();
        self->buffer.commit(read);
        self->ReadHeader();
    });
}

void Connection::ReadHeader()
{
    started = std::chrono::steady_clock::now();
    // Resets what Log prints, so a header that fails to parse is not logged under the previous
    // request's method and path.
    method = "-";
    path = "-";
    // A parser serves a single message, so each request gets a new one, with its limits set before
    // reading starts.
    parser.emplace();
    parser->header_limit(static_cast<std::uint32_t>(settings.maxHeaderBytes));
    parser->body_limit(FrontendSettings::MAX_BODY);
    stream.expires_after(settings.headerTimeout);
    http::async_read_header(stream, buffer, *parser, [self = shared_from_this()](beast::error_code failure, std::size_t) {
        self->OnHeader(failure);
    });
}

void Connection::OnHeader(beast::error_code failure)
{
    if (failure && IsEndOfStream(failure))
        return Close();
    if (!failure)
    {
        const auto& request = parser->get();
        method = std::string(request.method_string());
        // Kept before any check, so that a refusal is logged with its path.
        path = RequestTarget::Parse(request.target()).path;
    }
    if (failure)
    {
        const auto [status, message] = ParseRefusal(failure);
        return Refuse(status, message);
    }
    // Runs before the body is read, so a header that breaks the rules costs no body transfer.
    if (const auto refusal = CheckHeader())
        return Refuse(refusal->first, refusal->second);
    if (parser->is_done())
        return Dispatch();
    // Such a client may hold its body back until it sees this interim reply, so the body is read
    // after the write. The response is a member because it must outlive the asynchronous write.
    if (beast::iequals(parser->get()[http::field::expect], "100-continue"))
    {
        response = std::make_unique<Response>(http::status::continue_, parser->get().version());
        http::async_write(stream, *response, [self = shared_from_this()](beast::error_code written, std::size_t) {
            if (written)
                return self->Close();
            self->ReadBody();
        });
        return;
    }
    ReadBody();
}

std::optional<std::pair<int, std::string>> Connection::CheckHeader() const
{
    const auto& request = parser->get();
    std::size_t fields = 0;
    std::size_t lengths = 0;
    for (const auto& field : request)
    {
        ++fields;
        if (field.name() == http::field::content_length)
            ++lengths;
    }
    if (fields > settings.maxHeaderFields)
        return std::pair<int, std::string>{431, "too many header fields"};
    if (lengths > 1)
        return std::pair<int, std::string>{400, "more than one Content-Length"};
    // The two headers give competing answers to where the body ends, so the request is refused
    // instead of choosing one.
    if (lengths == 1 && request.count(http::field::transfer_encoding) != 0)
        return std::pair<int, std::string>{400, "Content-Length beside Transfer-Encoding"};
    return std::nullopt;
}

void Connection::ReadBody()
{
    // The deadline counts from the request's start, not from now: time spent on the header is used
    // up, and a body arriving in small pieces does not extend it.
    stream.expires_at(started + settings.requestTimeout);
    http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code failure, std::size_t) {
        self->OnBody(failure);
    });
}

void Connection::OnBody(beast::error_code failure)
{
    if (failure == beast::error::timeout || failure == net::error::operation_aborted)
        return Close();
    if (failure)
    {
        const auto [status, message] = ParseRefusal(failure);
        return Refuse(status, message);
    }
    Dispatch();
}

void Connection::Dispatch()
{
    auto request = parser->release();
    Call call;
    call.method = method;
    RequestTarget target = RequestTarget::Parse(request.target());
    call.path = std::move(target.path);
    call.query = std::move(target.query);
    // When a header is repeated, emplace keeps the first value.
    for (const auto& field : request)
        call.headers.emplace(Lower(field.name_string()), std::string(field.value()));
    call.body = std::move(request.body());
    // The error code overload does not throw if the client has already gone; peer then stays
    // empty.
    beast::error_code unknown;
    const auto remote = stream.socket().remote_endpoint(unknown);
    if (!unknown)
        call.peer = remote.address().to_string();
    // The parser's limit applied to the bytes as sent; a compressed body can grow past it, so the
    // limit is given again for decoding.
    switch (ContentDecoder::Decode(call.Header("content-encoding"), call.body, FrontendSettings::MAX_BODY))
    {
    case ContentDecoder::Result::TooLarge:
        return Refuse(413, "body larger than 1 MiB once inflated");
    case ContentDecoder::Result::Broken:
        return Refuse(400, "body does not inflate");
    case ContentDecoder::Result::Unsupported:
        return Refuse(415, "unsupported Content-Encoding");
    case ContentDecoder::Result::Decoded:
        break;
    }
    const bool close = !request.keep_alive();
    // Services run on the worker pool, so a slow one does not hold up the connection's input and
    // output. The call moves into the task because this function returns at once.
    net::post(workers, [self = shared_from_this(), call = std::move(call), close] {
        Reply reply = Route(self->router, call);
        self->Log(reply.status, true);
        // The reply goes back to the stream's executor, since the stream must not be used from a
        // worker thread.
        net::post(self->stream.get_executor(), [self, reply = std::move(reply), close]() mutable {
            self->Send(reply.status, reply.contentType, std::move(reply.body), close, reply.headers);
        });
    });
}

void Connection::Refuse(int status, const std::string& message)
{
    // The connection is closed after a refusal because part of the request may be unread, leaving
    // the start of a next one unknown.
    Log(status, false);
    Send(status, "application/json", Envelope::Text(status, message, nullptr), true);
}

void Connection::Send(int status, const std::string& contentType, std::string body, bool close,
                      const std::vector<std::pair<std::string, std::string>>& headers)
{
    const unsigned version = parser && parser->is_header_done() ? parser->get().version() : 11;
    response = std::make_unique<Response>(static_cast<http::status>(status), version == 10 ? 10 : 11);
    response->set(http::field::content_type, contentType);
    // These come after the content type, so a reply header of the same name replaces it.
    for (const auto& [name, value] : headers)
        response->set(name, value);
    response->body() = std::move(body);
    response->keep_alive(!close);
    // Must follow the body, whose size it turns into Content-Length.
    response->prepare_payload();
    stream.expires_after(settings.requestTimeout);
    http::async_write(stream, *response, [self = shared_from_this(), close](beast::error_code failure, std::size_t) {
        if (failure)
            return self->Close();
        if (close)
            return self->Linger();
        self->AwaitRequest();
    });
}

void Connection::Log(int status, bool routed) const
{
    std::string elapsed = "-";
    if (routed)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1fms",
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        elapsed = text;
    }
    base::Log::Info(method + " " + HttpFrontend::LoggedPath(path) + " " + std::to_string(status) + " " + elapsed);
}

// Closing with unread input can make TCP send a reset, and the client may then lose the reply. So
// just the sending side is shut, and input is drained until the client closes or a bound is
// reached.
void Connection::Linger()
{
    beast::error_code ignored;
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain; Drain does not renew it.
    stream.expires_after(DRAIN_TIME);
    drained = 0;
    Drain();
}

void Connection::Drain()
{
    buffer.clear();
    stream.async_read_some(buffer.prepare(65536), [self = shared_from_this()](beast::error_code failure, std::size_t read) {
        self->drained += read;
        if (failure || self->drained > DRAIN_BYTES)
            return self->Close();
        self->Drain();
    });
}

void Connection::Close()
{
    // Errors are ignored because the other end may have closed the socket first.
    beast::error_code ignored;
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    stream.close();
}

} // namespace korvel::server
