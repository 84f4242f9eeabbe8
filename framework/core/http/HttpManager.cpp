#include "framework/core/http/HttpManager.h"

#include "framework/ui/assets/ImageLoder.h"

#include <curl/curl.h>

#include <cassert>
#include <exception>
#include <unordered_map>

#include "engine/core/Log.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{
namespace
{
enum class Method
{
    Get,
    GetBytes,
    PostBody, // raw body, retried
    PostForm, // URL-encoded form, one attempt
    Put,
};

bool IsGetLike(Method method) { return method == Method::Get || method == Method::GetBytes; }

// Header names are tokens; values may hold anything but line breaks (which would smuggle headers).
bool IsHeaderNameSafe(const std::string& name)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (c <= 32 || c >= 127 || c == ':' || c == ';')
            return false;
    return true;
}

bool IsHeaderValueSafe(const std::string& value)
{
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

std::string UrlEncodeForm(const HttpForm& form)
{
    std::string out;
    for (const auto& [key, value] : form)
    {
        if (!out.empty())
            out.push_back('&');
        char* k = curl_easy_escape(nullptr, key.data(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        out.append(k ? k : "").append("=").append(v ? v : "");
        curl_free(k);
        curl_free(v);
    }
    return out;
}

/// One request task: what to send, who to tell, and the attempt in flight.
struct HttpTask
{
    Method method = Method::Get;
    std::string url;
    std::string body;
    std::optional<HttpHeaders> header;
    HttpManager::TextCallback success;
    HttpManager::BytesCallback successBytes;
    HttpManager::TextCallback fail;
    int loop = 1;
    int timeout = 0;
    // False for a background send (tracking, analytics): a headless frame does not wait for it.
    bool awaited = true;
    RoutineHandle handle;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string answer;
    bool answerTooLong = false;
    long status = 0;
    char errorText[CURL_ERROR_SIZE] = {};
};

const char* MethodName(Method method)
{
    switch (method)
    {
    case Method::Get:
    case Method::GetBytes:
        return "GET";
    case Method::Put:
        return "PUT";
    default:
        return "POST";
    }
}

bool IsWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
} // namespace

struct HttpManager::Impl
{
    HttpManager* owner = nullptr;
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<HttpTask>> active;
    // Tasks that failed before reaching the network; they report on the next pump, like any answer.
    std::vector<std::shared_ptr<HttpTask>> refused;
    int lastWireStatus = -1;
    // Open BackgroundSends scopes: the requests started meanwhile are not awaited.
    int backgroundScopes = 0;
    bool finishingBackground = false;

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* task = static_cast<HttpTask*>(user);
        const std::size_t bytes = size * count;
        if (task->answer.size() + bytes > HttpManager::MaxAnswerBytes)
        {
            task->answerTooLong = true;
            return 0; // aborts the transfer
        }
        task->answer.append(data, bytes);
        return bytes;
    }

    RoutineHandle Start(std::shared_ptr<HttpTask> task)
    {
        task->awaited = backgroundScopes == 0;
        if (task->loop < 1)
            task->loop = 1;
        if (task->timeout <= 0)
            task->timeout = FrameworkConfig::HttpTimeout;
        std::weak_ptr<HttpTask> weak = task;
        task->handle = RoutineHandle::Make([this, weak] {
            if (auto alive = weak.lock())
                Cancel(alive);
        });
        RoutineHandle handle = task->handle;

        // A path without a server (no BaseUrl in the deployment settings) never reaches the network.
        if (!IsWebUrl(task->url))
        {
            Utility::Debug::LogFM("HttpManager.url.refused = " + task->url + ": no server address");
            refused.push_back(std::move(task));
            return handle;
        }
        if (task->header)
            for (const auto& [name, value] : *task->header)
                if (!IsHeaderNameSafe(name) || !IsHeaderValueSafe(value))
                {
                    Utility::Debug::LogFM("HttpManager.header.refused = " + task->url + " header:" + name);
                    refused.push_back(std::move(task));
                    return handle;
                }
        StartAttempt(task);
        return handle;
    }

    void StartAttempt(const std::shared_ptr<HttpTask>& task)
    {
        // The attempt counter is spent before sending, so the logs show the attempts left after this one.
        task->loop -= 1;
        task->answer.clear();
        task->answerTooLong = false;
        task->errorText[0] = '\0';

        CURL* easy = curl_easy_init();
        assert(easy && "curl_easy_init failed");
        task->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, task->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(task->timeout));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(task->timeout));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, task.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, task->errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, task.get());
        // The transport re-sends a request by itself when a kept-alive connection turns out dead under
        // it, although the server may have read and handled it already: a second order or a redeem
        // answered "already used". Each attempt therefore opens its own connection and closes it after,
        // so one attempt is at most one request on the wire and retries are only the counted `loop`.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);

        curl_slist* list = nullptr;
        bool hasContentType = false;
        if (task->method == Method::Put)
        {
            list = curl_slist_append(list, "Content-Type: text/json;charset=utf-8");
            hasContentType = true;
        }
        else if (task->header)
        {
            for (const auto& [name, value] : *task->header)
            {
                // "name;" is how the transport sends a header with an empty value; "name:" would drop it.
                const std::string line = value.empty() ? name + ";" : name + ": " + value;
                list = curl_slist_append(list, line.c_str());
                if (curl_strequal(name.c_str(), "Content-Type"))
                    hasContentType = true;
            }
        }
        list = curl_slist_append(list, "Expect:");
        switch (task->method)
        {
        case Method::Get:
        case Method::GetBytes:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case Method::PostBody:
            // The body goes out as it is; without a caller Content-Type none is invented for it.
            if (!hasContentType)
                list = curl_slist_append(list, "Content-Type:");
            [[fallthrough]];
        case Method::PostForm:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, task->body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(task->body.size()));
            break;
        case Method::Put:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            break;
        }
        task->headerList = list;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

        active.emplace(easy, task);
        curl_multi_add_handle(multi, easy);
    }

    void Release(HttpTask& task)
    {
        if (task.easy)
        {
            curl_multi_remove_handle(multi, task.easy);
            active.erase(task.easy);
            curl_easy_cleanup(task.easy);
            task.easy = nullptr;
        }
        curl_slist_free_all(task.headerList);
        task.headerList = nullptr;
    }

    void Cancel(const std::shared_ptr<HttpTask>& task)
    {
        Release(*task);
        std::erase(refused, task);
    }

    void LogDone(const HttpTask& task)
    {
        // Answers can be large: do not even build the lines when nobody will see them.
        if (!Utility::Debug::IsLogFM || !engine::Log::IsEnabled())
            return;
        if (task.header && engine::Log::IsEnabled() && task.method != Method::Put)
            Utility::Debug::LogFM("HttpManager.Get.url = " + task.url + " header:" + task.header->ToJson());
        if (IsGetLike(task.method))
            Utility::Debug::LogFM("HttpManager.Get.done = " + task.url + " result:" + task.answer +
                                  " loop = " + std::to_string(task.loop));
        else
            Utility::Debug::LogFM("HttpManager.Post.done = " + task.url + " result:" + task.answer);
    }

    template <class Callback, class Value>
    static void RunCallback(const Callback& callback, const Value& value, const std::string& url)
    {
        if (!callback)
            return;
        // A throwing callback must not unwind through the frame pump and take other transfers with it.
        try
        {
            callback(value);
        }
        catch (const std::exception& error)
        {
            Utility::Debug::LogFM("HttpManager.callback.exception = " + url + " error:" + error.what());
        }
        catch (...)
        {
            Utility::Debug::LogFM("HttpManager.callback.exception = " + url + " error:unknown");
        }
    }

    void Finish(const std::shared_ptr<HttpTask>& task, bool succeeded)
    {
        task->handle.MarkFinished();
        finishingBackground = !task->awaited;
        owner->requestFinished.Invoke(MethodName(task->method), task->url, static_cast<int>(task->status));
        finishingBackground = false;
        if (!succeeded)
            RunCallback(task->fail, task->answer, task->url);
        else if (task->method == Method::GetBytes)
            RunCallback(task->successBytes, std::vector<std::uint8_t>(task->answer.begin(), task->answer.end()),
                        task->url);
        else
            RunCallback(task->success, task->answer, task->url);
    }

    void Complete(CURL* easy, CURLcode result)
    {
        const auto found = active.find(easy);
        if (found == active.end())
            return;
        const std::shared_ptr<HttpTask> task = found->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        task->status = status;
        lastWireStatus = static_cast<int>(status);
        const bool succeeded = result == CURLE_OK && status >= 200 && status < 300;
        if (result != CURLE_OK)
            Utility::Debug::LogFM("HttpManager.transport.error = " + task->url + " error:" +
                                  (task->errorText[0] ? std::string(task->errorText) : curl_easy_strerror(result)));
        Release(*task);
        LogDone(*task);
        const bool retries = task->method != Method::PostForm;
        if (!succeeded && retries && task->loop > 0)
        {
            StartAttempt(task);
            return;
        }
        Finish(task, succeeded);
    }

    void Pump()
    {
        if (!refused.empty())
        {
            std::vector<std::shared_ptr<HttpTask>> now;
            now.swap(refused);
            for (const auto& task : now)
                Finish(task, false);
        }
        if (active.empty())
            return;
        int running = 0;
        curl_multi_perform(multi, &running);
        // One message at a time: a callback may cancel another transfer, which withdraws its message.
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE)
                Complete(message->easy_handle, message->data.result);
    }
};

ImageLoder& HttpManager::GetImageLoder()
{
    if (!imageLoder)
        imageLoder = std::make_unique<ImageLoder>();
    return *imageLoder;
}

HttpManager& HttpManager::Instance()
{
    if (!instance)
        instance.reset(new HttpManager());
    return *instance;
}

void HttpManager::Shutdown() { instance.reset(); }

HttpManager::HttpManager() : impl(std::make_unique<Impl>())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl->owner = this;
    impl->multi = curl_multi_init();
    assert(impl->multi && "curl_multi_init failed");
    Utility::Debug::LogFM("HttpManager init");
    pump = engine::Subscription(FrameworkEvent::HostUpdate, [this] { Update(); });
}

HttpManager::~HttpManager()
{
    // Transfers still in flight end here without their callbacks: the session that asked is over.
    pump.Reset();
    while (!impl->active.empty())
    {
        const std::shared_ptr<HttpTask> task = impl->active.begin()->second;
        impl->Release(*task);
    }
    impl->refused.clear();
    curl_multi_cleanup(impl->multi);
}

void HttpManager::Update() { impl->Pump(); }

std::size_t HttpManager::InFlightCount() const { return impl->active.size() + impl->refused.size(); }

int HttpManager::LastWireStatus() const { return impl->lastWireStatus; }
std::size_t HttpManager::AwaitedCount() const
{
    std::size_t count = 0;
    for (const auto& [easy, task] : impl->active)
        count += task->awaited ? 1 : 0;
    for (const std::shared_ptr<HttpTask>& task : impl->refused)
        count += task->awaited ? 1 : 0;
    return count;
}

bool HttpManager::FinishingBackground() const { return impl->finishingBackground; }

HttpManager::BackgroundSends::BackgroundSends() { ++Instance().impl->backgroundScopes; }

HttpManager::BackgroundSends::~BackgroundSends()
{
    if (instance)
        --instance->impl->backgroundScopes;
}

namespace
{
std::shared_ptr<HttpTask> MakeTask(Method method, std::string url, std::optional<HttpHeaders> header, int loop,
                                   int timeout)
{
    auto task = std::make_shared<HttpTask>();
    task->method = method;
    task->url = std::move(url);
    task->header = std::move(header);
    task->loop = loop;
    task->timeout = timeout;
    return task;
}
} // namespace

RoutineHandle HttpManager::Get(const std::string& url, TextCallback success, TextCallback fail,
                               std::optional<HttpHeaders> header, int loop, int timeout)
{
    auto task = MakeTask(Method::Get, url, std::move(header), loop, timeout);
    task->success = std::move(success);
    task->fail = std::move(fail);
    return impl->Start(std::move(task));
}

RoutineHandle HttpManager::Get(const std::string& url, BytesCallback success, TextCallback fail,
                               std::optional<HttpHeaders> header, int loop, int timeout)
{
    auto task = MakeTask(Method::GetBytes, url, std::move(header), loop, timeout);
    task->successBytes = std::move(success);
    task->fail = std::move(fail);
    return impl->Start(std::move(task));
}

RoutineHandle HttpManager::Get1(const std::string& path, TextCallback success, TextCallback fail,
                                std::optional<HttpHeaders> header, int loop, int timeout)
{
    return Get(FrameworkConfig::BaseUrl + path, std::move(success), std::move(fail), std::move(header), loop, timeout);
}

RoutineHandle HttpManager::Post(const std::string& url, const HttpForm& form, TextCallback success, TextCallback fail,
                                std::optional<HttpHeaders> header, int timeout)
{
    auto task = MakeTask(Method::PostForm, url, std::move(header), 1, timeout);
    task->body = UrlEncodeForm(form);
    task->success = std::move(success);
    task->fail = std::move(fail);
    return impl->Start(std::move(task));
}

RoutineHandle HttpManager::Post1(const std::string& path, const std::optional<HttpForm>& form, TextCallback success,
                                 TextCallback fail, std::optional<HttpHeaders> header, int loop, int timeout)
{
    return Post4(FrameworkConfig::BaseUrl + path, form ? form->ToJson() : std::string(), std::move(success),
                 std::move(fail), std::move(header), loop, timeout);
}

RoutineHandle HttpManager::Post2(const std::string& path, const HttpForm& form, TextCallback success,
                                 TextCallback fail, std::optional<HttpHeaders> header, int timeout)
{
    return Post(FrameworkConfig::BaseUrl + path, form, std::move(success), std::move(fail), std::move(header), timeout);
}

RoutineHandle HttpManager::Post3(const std::string& path, const std::string& form, TextCallback success,
                                 TextCallback fail, std::optional<HttpHeaders> header, int loop, int timeout)
{
    return Post4(FrameworkConfig::BaseUrl + path, form, std::move(success), std::move(fail), std::move(header), loop,
                 timeout);
}

RoutineHandle HttpManager::Post4(const std::string& url, const std::string& form, TextCallback success,
                                 TextCallback fail, std::optional<HttpHeaders> header, int loop, int timeout)
{
    auto task = MakeTask(Method::PostBody, url, std::move(header), loop, timeout);
    task->body = form;
    task->success = std::move(success);
    task->fail = std::move(fail);
    return impl->Start(std::move(task));
}

RoutineHandle HttpManager::Post5(const std::string& path, const std::vector<std::uint8_t>& form, TextCallback success,
                                 TextCallback fail, std::optional<HttpHeaders> header, int loop, int timeout)
{
    return Post4(FrameworkConfig::BaseUrl + path, std::string(form.begin(), form.end()), std::move(success),
                 std::move(fail), std::move(header), loop, timeout);
}

void HttpManager::Put(const std::string& url, TextCallback suc, TextCallback fail, int loop, int timeout)
{
    auto task = MakeTask(Method::Put, url, std::nullopt, loop, timeout);
    task->success = std::move(suc);
    task->fail = std::move(fail);
    impl->Start(std::move(task));
}

void HttpManager::Put1(const std::string& path, TextCallback suc, TextCallback fail, int loop, int timeout)
{
    Put(FrameworkConfig::BaseUrl + path, std::move(suc), std::move(fail), loop, timeout);
}

} // namespace KorvelFramework
