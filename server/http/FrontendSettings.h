#pragma once

#include <chrono>
#include <cstddef>

namespace korvel::server
{

/// How the HTTP side treats its connections: how many threads answer requests, and how long and how
/// much a client may take before it is turned away. A connection waiting between requests costs no
/// thread, so the request workers only ever wait on storage.
struct FrontendSettings
{
    /// Bodies larger than this (sent, chunked or after inflating) get 413.
    static constexpr std::size_t MAX_BODY = 1024u * 1024u;

    /// Request workers (they run the services); 0 picks one per core.
    int workers = 0;
    /// Threads reading and writing sockets.
    int ioThreads = 2;
    /// From a request's first byte to the end of its header.
    std::chrono::milliseconds headerTimeout{5000};
    /// From a request's first byte to the end of its body, and again for writing its answer.
    std::chrono::milliseconds requestTimeout{30000};
    /// How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{60000};
    /// The request line and header fields together, in bytes (more: 431).
    std::size_t maxHeaderBytes = 16u * 1024u;
    /// Header fields per request (more: 431).
    std::size_t maxHeaderFields = 64;

    /// `workers`, or the number of cores when it is 0 (at least 2).
    int Workers() const;
};

} // namespace korvel::server
