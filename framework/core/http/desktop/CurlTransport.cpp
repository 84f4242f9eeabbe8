#include "framework/core/http/desktop/CurlTransport.h"

#include <curl/curl.h>

#include <cassert>

namespace KorvelFramework
{

/// One attempt in flight on the multi-transfer engine.
struct CurlTransport::Transfer
{
    Id id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    std::string answer;
    std::size_t maxAnswerBytes = 0;
    bool answerTooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace
{
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<CurlTransport::Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->answer.size() + bytes > transfer->maxAnswerBytes)
    {
        transfer->answerTooLong = true;
        return 0; // aborts the transfer
    }
    transfer->answer.append(data, bytes);
    return bytes;
}

curl_slist* HeaderList(const HttpAttempt& attempt)
{
    curl_slist* list = nullptr;
    bool hasContentType = false;
    for (const auto& [name, value] : attempt.headers)
    {
        // "name;" is how the transport sends a header with an empty value; "name:" would drop it.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
        if (curl_strequal(name.c_str(), "Content-Type"))
            hasContentType = true;
    }
    list = curl_slist_append(list, "Expect:");
    // A raw body goes out as it is; without a caller Content-Type none is invented for it.
    if (attempt.bodyKind == HttpAttempt::Body::Raw && !hasContentType)
        list = curl_slist_append(list, "Content-Type:");
    return list;
}
} // namespace

std::unique_ptr<HttpTransport> HttpTransport::Create() { return std::make_unique<CurlTransport>(); }

CurlTransport::CurlTransport()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    assert(multi && "curl_multi_init failed");
}

CurlTransport::~CurlTransport()
{
    while (!active.empty())
        Release(active.begin()->first);
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

HttpTransport::Id CurlTransport::Send(const HttpAttempt& attempt)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++lastId;
    transfer->body = attempt.body;
    transfer->maxAnswerBytes = attempt.maxAnswerBytes;
    CURL* easy = curl_easy_init();
    assert(easy && "curl_easy_init failed");
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, attempt.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(attempt.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(attempt.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // The transport re-sends a request by itself when a kept-alive connection turns out dead under it,
    // although the server may have read and handled it already: a second order or a redeem answered
    // "already used". Each attempt therefore opens its own connection and closes it after, so one
    // attempt is at most one request on the wire and retries are only the counted `loop`.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    transfer->headerList = HeaderList(attempt);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    if (attempt.method == "PUT")
    {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    }
    else if (attempt.method == "POST")
    {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    else
    {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    const Id id = transfer->id;
    byEasy[easy] = id;
    active.emplace(id, std::move(transfer));
    curl_multi_add_handle(static_cast<CURLM*>(multi), easy);
    return id;
}

void CurlTransport::Release(Id id)
{
    const auto found = active.find(id);
    if (found == active.end())
        return;
    Transfer& transfer = *found->second;
    curl_multi_remove_handle(static_cast<CURLM*>(multi), transfer.easy);
    byEasy.erase(transfer.easy);
    curl_easy_cleanup(transfer.easy);
    curl_slist_free_all(transfer.headerList);
    active.erase(found);
}

void CurlTransport::Abort(Id id) { Release(id); }

std::size_t CurlTransport::Count() const { return active.size(); }

void CurlTransport::Poll(const Ended& ended)
{
    if (active.empty())
        return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi), &running);
    // One message at a time: a report may abort another transfer, which withdraws its message.
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi), &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto easy = byEasy.find(message->easy_handle);
        if (easy == byEasy.end())
            continue;
        const Id id = easy->second;
        Transfer& transfer = *active.at(id);
        const CURLcode result = message->data.result;
        HttpAttemptOutcome outcome;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &outcome.status);
        outcome.succeeded = result == CURLE_OK && outcome.status >= 200 && outcome.status < 300;
        if (result != CURLE_OK)
            outcome.error = transfer.errorText[0] ? std::string(transfer.errorText) : curl_easy_strerror(result);
        outcome.answer = std::move(transfer.answer);
        Release(id);
        ended(id, std::move(outcome));
    }
}

} // namespace KorvelFramework
