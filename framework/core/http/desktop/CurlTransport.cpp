#include "framework/core/http/desktop/CurlTransport.h"

#include <algorithm>
#include <cctype>

#include "base/Log.h"
#include "framework/core/http/desktop/CurlLibrary.h"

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

bool SameName(const std::string& a, const char* b)
{
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

curl_slist* HeaderList(const CurlLibrary& curl, const HttpAttempt& attempt)
{
    curl_slist* list = nullptr;
    bool hasContentType = false;
    for (const auto& [name, value] : attempt.headers)
    {
        // "name;" is how the transport sends a header with an empty value; "name:" would drop it.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl.slistAppend(list, line.c_str());
        if (SameName(name, "Content-Type"))
            hasContentType = true;
    }
    list = curl.slistAppend(list, "Expect:");
    // A raw body goes out as it is; without a caller Content-Type none is invented for it.
    if (attempt.bodyKind == HttpAttempt::Body::Raw && !hasContentType)
        list = curl.slistAppend(list, "Content-Type:");
    return list;
}
} // namespace

std::unique_ptr<HttpTransport> HttpTransport::Create() { return std::make_unique<CurlTransport>(); }

std::string CurlTransport::DefaultLibrary() { return CurlLibrary::DEFAULT_NAME; }

CurlTransport::CurlTransport(std::string library) : libraryName(std::move(library)) {}

CurlTransport::~CurlTransport()
{
    while (!active.empty())
        Release(active.begin()->first);
    if (multi)
        curl->multiCleanup(static_cast<CURLM*>(multi));
}

bool CurlTransport::Open()
{
    if (opened)
        return multi != nullptr;
    opened = true;
    curl = CurlLibrary::Open(libraryName, openError);
    if (curl)
    {
        multi = curl->multiInit();
        if (!multi)
            openError = "curl_multi_init failed";
    }
    if (!multi)
        base::Log::Error("CurlTransport: the network library " + libraryName + " could not be opened (" + openError +
                           "); every request fails");
    return multi != nullptr;
}

HttpTransport::Id CurlTransport::Send(const HttpAttempt& attempt)
{
    const Id id = ++lastId;
    if (!Open())
    {
        refused.emplace_back(id, "the network library could not be opened");
        return id;
    }
    CURL* easy = curl->easyInit();
    if (!easy)
    {
        refused.emplace_back(id, "curl_easy_init failed");
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->body = attempt.body;
    transfer->maxAnswerBytes = attempt.maxAnswerBytes;
    transfer->easy = easy;
    const auto setopt = curl->easySetopt;
    setopt(easy, CURLOPT_URL, attempt.url.c_str());
    setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(easy, CURLOPT_MAXREDIRS, 8L);
    setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    setopt(easy, CURLOPT_NOSIGNAL, 1L);
    setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(attempt.timeoutSeconds));
    setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(attempt.timeoutSeconds));
    setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
    setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // The transport re-sends a request by itself when a kept-alive connection turns out dead under it,
    // although the server may have read and handled it already: a second order or a redeem answered
    // "already used". Each attempt therefore opens its own connection and closes it after, so one
    // attempt is at most one request on the wire and retries are only the counted `loop`.
    setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    transfer->headerList = HeaderList(*curl, attempt);
    setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    if (attempt.method == "PUT")
    {
        setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        setopt(easy, CURLOPT_POSTFIELDS, "");
        setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    }
    else if (attempt.method == "POST")
    {
        setopt(easy, CURLOPT_POST, 1L);
        setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    else
    {
        setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    byEasy[easy] = id;
    active.emplace(id, std::move(transfer));
    curl->multiAddHandle(static_cast<CURLM*>(multi), easy);
    return id;
}

void CurlTransport::Release(Id id)
{
    std::erase_if(refused, [id](const auto& attempt) { return attempt.first == id; });
    const auto found = active.find(id);
    if (found == active.end())
        return;
    Transfer& transfer = *found->second;
    curl->multiRemoveHandle(static_cast<CURLM*>(multi), transfer.easy);
    byEasy.erase(transfer.easy);
    curl->easyCleanup(transfer.easy);
    curl->slistFreeAll(transfer.headerList);
    active.erase(found);
}

void CurlTransport::Abort(Id id) { Release(id); }

std::size_t CurlTransport::Count() const { return active.size() + refused.size(); }

void CurlTransport::Poll(const Ended& ended)
{
    // One report at a time here too: a report may abort another attempt. An attempt made by a report (a
    // retry) ends on the next poll, as a failed connection would.
    const Id lastDue = refused.empty() ? 0 : refused.back().first;
    while (!refused.empty() && refused.front().first <= lastDue)
    {
        const Id id = refused.front().first;
        HttpAttemptOutcome outcome;
        outcome.error = std::move(refused.front().second);
        refused.erase(refused.begin());
        ended(id, std::move(outcome));
    }
    if (active.empty())
        return;
    int running = 0;
    curl->multiPerform(static_cast<CURLM*>(multi), &running);
    // One message at a time: a report may abort another transfer, which withdraws its message.
    int left = 0;
    while (CURLMsg* message = curl->multiInfoRead(static_cast<CURLM*>(multi), &left))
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
        curl->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &outcome.status);
        outcome.succeeded = result == CURLE_OK && outcome.status >= 200 && outcome.status < 300;
        if (result != CURLE_OK)
            outcome.error = transfer.errorText[0] ? std::string(transfer.errorText) : curl->easyStrerror(result);
        outcome.answer = std::move(transfer.answer);
        Release(id);
        ended(id, std::move(outcome));
    }
}

} // namespace KorvelFramework
