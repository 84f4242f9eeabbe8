#include "framework/core/http/web/FetchTransport.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace KorvelFramework
{

/// One request in flight: the strings the browser reads stay alive until it ends.
struct FetchTransport::Request
{
    FetchTransport* owner = nullptr;
    Id id = 0;
    std::string method;
    std::string url;
    std::string body;
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerPointers;
    std::size_t maxAnswerBytes = 0;
    emscripten_fetch_t* fetch = nullptr;
    /// Dropped by Abort while in flight: the browser still calls back (closing the fetch earlier would
    /// leave it writing into freed memory), and then the request goes without a report.
    bool abandoned = false;
};

namespace
{
void OnFetchEnded(emscripten_fetch_t* fetch, bool succeeded)
{
    auto* request = static_cast<FetchTransport::Request*>(fetch->userData);
    if (request->owner == nullptr) // its transport is gone; the request was left to end here
    {
        emscripten_fetch_close(fetch);
        delete request;
        return;
    }
    request->owner->OnEnded(*request, fetch, succeeded);
}

void OnSuccess(emscripten_fetch_t* fetch) { OnFetchEnded(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { OnFetchEnded(fetch, false); }
} // namespace

std::unique_ptr<HttpTransport> HttpTransport::Create() { return std::make_unique<FetchTransport>(); }

FetchTransport::~FetchTransport()
{
    // Requests still in flight end in the browser's callback, which frees them.
    for (auto& [id, request] : active)
    {
        request->owner = nullptr;
        request.release();
    }
}

HttpTransport::Id FetchTransport::Send(const HttpAttempt& attempt)
{
    auto request = std::make_unique<Request>();
    request->owner = this;
    request->id = ++lastId;
    request->method = attempt.method;
    request->url = attempt.url;
    request->body = attempt.body;
    request->maxAnswerBytes = attempt.maxAnswerBytes;
    bool hasContentType = false;
    for (const auto& [name, value] : attempt.headers)
    {
        request->headerTexts.push_back(name);
        request->headerTexts.push_back(value);
        hasContentType = hasContentType || strcasecmp(name.c_str(), "Content-Type") == 0;
    }
    // The browser names a form's type only when asked; a raw body keeps none of its own.
    if (attempt.bodyKind == HttpAttempt::Body::Form && !hasContentType)
    {
        request->headerTexts.emplace_back("Content-Type");
        request->headerTexts.emplace_back("application/x-www-form-urlencoded");
    }
    for (const std::string& text : request->headerTexts)
        request->headerPointers.push_back(text.c_str());
    request->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(attempt.timeoutSeconds) * 1000u;
    attr.requestHeaders = request->headerPointers.data();
    if (attempt.bodyKind != HttpAttempt::Body::None)
    {
        attr.requestData = request->body.data();
        attr.requestDataSize = request->body.size();
    }
    attr.userData = request.get();
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    const Id id = request->id;
    Request* pending = request.get();
    active.emplace(id, std::move(request));
    // The browser calls back between frames; a request it refuses at once calls back inside this call.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, pending->url.c_str());
    if (active.count(id) != 0)
        pending->fetch = fetch;
    return id;
}

void FetchTransport::OnEnded(Request& request, emscripten_fetch_t* fetch, bool succeeded)
{
    const Id id = request.id;
    if (request.abandoned)
    {
        emscripten_fetch_close(fetch);
        active.erase(id);
        return;
    }
    HttpAttemptOutcome outcome;
    outcome.status = fetch->status;
    const std::size_t bytes = static_cast<std::size_t>(fetch->numBytes);
    if (bytes > request.maxAnswerBytes)
    {
        succeeded = false;
        outcome.error = "the answer is longer than " + std::to_string(request.maxAnswerBytes) + " bytes";
    }
    else if (fetch->data != nullptr)
    {
        outcome.answer.assign(fetch->data, bytes);
    }
    outcome.succeeded = succeeded;
    if (!succeeded && outcome.error.empty() && fetch->status == 0)
        outcome.error = "no answer (network error, time-out or refused by the browser's cross-origin rules)";
    emscripten_fetch_close(fetch);
    active.erase(id);
    ended.emplace_back(id, std::move(outcome));
}

void FetchTransport::Abort(Id id)
{
    const auto found = active.find(id);
    if (found != active.end())
    {
        if (found->second->fetch != nullptr)
            found->second->abandoned = true;
        else
            active.erase(found); // refused by the browser before it started
    }
    std::erase_if(ended, [id](const auto& report) { return report.first == id; });
}

std::size_t FetchTransport::Count() const
{
    const auto inFlight = std::count_if(active.begin(), active.end(), [](const auto& entry) { return !entry.second->abandoned; });
    return static_cast<std::size_t>(inFlight) + ended.size();
}

void FetchTransport::Poll(const Ended& report)
{
    // One at a time: a report may abort another request, which withdraws its report.
    while (!ended.empty())
    {
        auto next = std::move(ended.front());
        ended.erase(ended.begin());
        report(next.first, std::move(next.second));
    }
}

} // namespace KorvelFramework
