#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvelFramework
{

/// One attempt on the wire: what HttpManager hands to the platform's transport.
struct HttpAttempt
{
    enum class Body
    {
        None,
        Raw,  ///< the bytes as they are; no content type unless the caller's header set names one
        Form, ///< an URL-encoded form
    };
    std::string method; ///< "GET", "POST", "PUT"
    std::string url;
    /// The header set, in the order it is applied.
    std::vector<std::pair<std::string, std::string>> headers;
    Body bodyKind = Body::None;
    std::string body;
    int timeoutSeconds = 5;
    std::size_t maxAnswerBytes = 0;
};

/// How an attempt ended.
struct HttpAttemptOutcome
{
    /// The server answered with a 2xx status and the whole answer arrived.
    bool succeeded = false;
    /// The last HTTP status (0 when no answer arrived).
    long status = 0;
    /// The answer body as received (empty when none).
    std::string answer;
    /// A transport failure in words (no connection, time-out, answer too long), empty otherwise.
    std::string error;
};

/// The platform seam under HttpManager: sends attempts without blocking and reports the ended ones
/// when polled, so every callback runs on the main thread inside the frame pump. The desktop and the
/// phones use a multi-transfer engine; the browser build uses the browser's fetch.
class HttpTransport
{
public:
    using Id = std::uint64_t;
    using Ended = std::function<void(Id, HttpAttemptOutcome)>;

    /// The platform's transport.
    static std::unique_ptr<HttpTransport> Create();
    virtual ~HttpTransport() = default;

    /// Starts an attempt; its id comes back from Poll when it ends.
    virtual Id Send(const HttpAttempt& attempt) = 0;
    /// Drops an attempt in flight; Poll never reports it.
    virtual void Abort(Id id) = 0;
    /// Advances every attempt and reports each one that ended, one at a time (a report may abort another).
    virtual void Poll(const Ended& ended) = 0;
    /// Attempts in flight.
    virtual std::size_t Count() const = 0;
};

} // namespace KorvelFramework
