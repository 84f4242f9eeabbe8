#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/core/http/HttpTransport.h"

struct emscripten_fetch_t;

namespace KorvelFramework
{

/// The HTTP transport of the browser build: the browser's fetch (emscripten's fetch API, loading into
/// memory). The browser calls back between frames; the ended attempts wait here until the next poll, so
/// the callbacks still run inside the frame pump. Cross-origin requests need the server's consent (CORS).
class FetchTransport : public HttpTransport
{
public:
    struct Request;

    FetchTransport() = default;
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    Id Send(const HttpAttempt& attempt) override;
    void Abort(Id id) override;
    void Poll(const Ended& ended) override;
    std::size_t Count() const override;

    /// The browser's report of a request (called by the fetch callbacks).
    void OnEnded(Request& request, emscripten_fetch_t* fetch, bool succeeded);

private:
    Id lastId = 0;
    std::unordered_map<Id, std::unique_ptr<Request>> active;
    std::vector<std::pair<Id, HttpAttemptOutcome>> ended;
};

} // namespace KorvelFramework
