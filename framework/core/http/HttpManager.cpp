/*
 * Runs HTTP requests without blocking, as tasks that move through a per-frame pump. The public
 * calls fill an HttpTask and give it to Impl::Start, which either sends a first attempt and files
 * the task in active under the attempt's id, or puts it in refused. Each Update first finishes the
 * refused tasks as failures, then polls the transport, which reports ended attempts to Complete.
 * Complete sends the task again while attempts are left, or passes it to Finish, which raises
 * requestFinished and then runs the task's callback.
 */
#include "framework/core/http/HttpManager.h"

#include "framework/ui/assets/ImageLoder.h"

#include <exception>
#include <unordered_map>

#include "base/Log.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/http/HttpTransport.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{
namespace
{
// Selects the verb on the wire, the kind of body, whether a failure is retried and which success
// callback runs. Get and GetBytes send the same request and differ in how the answer is delivered.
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
    // Accepts the bytes 33 to 126 except colon and semicolon, so "X-Id" passes while "X Id" fails
    // on its space (32). Bytes of UTF-8 sequences are 128 or more and fail too.
    for (unsigned char c : name)
        if (c <= 32 || c >= 127 || c == ':' || c == ';')
            return false;
    return true;
}

bool IsHeaderValueSafe(const std::string& value)
{
    // A zero byte is refused along with the line breaks. An empty value passes, unlike an empty
    // name.
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX, as forms are encoded.
std::string FormEscape(const std::string& text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps c >> 4 and c & 15 within 0 to 15, the valid indexes of HEX;
    // a negative char would index before the array. A space (32) gives 2 and 0, hence "%20" and
    // not "+". A two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out.push_back(static_cast<char>(c));
        else
            out.append({'%', HEX[c >> 4], HEX[c & 15]});
    }
    return out;
}

std::string UrlEncodeForm(const HttpForm& form)
{
    std::string out;
    for (const auto& [key, value] : form)
    {
        // Each pair appends at least "=", so out is empty only before the first pair, even when a
        // key is empty. The pairs a: "1 2" and b: "" give "a=1%202&b=".
        if (!out.empty())
            out.push_back('&');
        out.append(FormEscape(key)).append("=").append(FormEscape(value));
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
    // The Get overload for bytes fills successBytes and the other calls fill success; Finish picks
    // between them by method.
    HttpManager::TextCallback success;
    HttpManager::BytesCallback successBytes;
    HttpManager::TextCallback fail;
    // Attempts still to be sent; StartAttempt lowers it.
    int loop = 1;
    int timeout = 0;
    // False for a background send (tracking, analytics): a headless frame does not wait for it.
    bool awaited = true;
    RoutineHandle handle;

    // Id of the attempt in flight, and the task's key in Impl::active. 0 means that nothing is in
    // flight.
    HttpTransport::Id attempt = 0;
    std::string answer;
    // Status of the latest ended attempt. A refused task keeps the 0, which requestFinished then
    // reports.
    long status = 0;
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

// With a start position of 0, rfind can match only at the beginning of the text. The comparison is
// case-sensitive, and a bare path such as "/list" gives false.
bool IsWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
} // namespace

struct HttpManager::Impl
{
    HttpManager* owner = nullptr;
    std::unique_ptr<HttpTransport> transport = HttpTransport::Create();
    // Keyed by attempt and not by request, so a retry files the same task again under a new id.
    std::unordered_map<HttpTransport::Id, std::shared_ptr<HttpTask>> active;
    // Tasks that failed before reaching the network; they report on the next pump, like any answer.
    std::vector<std::shared_ptr<HttpTask>> refused;
    int lastWireStatus = -1;
    // Open BackgroundSends scopes: the requests started meanwhile are not awaited.
    int backgroundScopes = 0;
    bool finishingBackground = false;

    RoutineHandle Start(std::shared_ptr<HttpTask> task)
    {
        // Decided once, at the start: a request begun inside a scope stays a background send
        // through its retries, even after the scope has closed.
        task->awaited = backgroundScopes == 0;
        if (task->loop < 1)
            task->loop = 1;
        if (task->timeout <= 0)
            task->timeout = FrameworkConfig::HttpTimeout;
        // The task stores a handle whose cancel action refers back to the task, so a shared
        // pointer here would form a cycle and keep the task alive. Once the task is gone, lock()
        // returns null and cancelling does nothing.
        std::weak_ptr<HttpTask> weak = task;
        task->handle = RoutineHandle::Make([this, weak] {
            if (auto alive = weak.lock())
                Cancel(alive);
        });
        // Copied out first because the refusal branches below move the task away before they
        // return.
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
        HttpAttempt attempt;
        attempt.method = MethodName(task->method);
        attempt.url = task->url;
        attempt.timeoutSeconds = task->timeout;
        attempt.maxAnswerBytes = HttpManager::MaxAnswerBytes;
        // A PUT carries only this header. For the other methods the caller's set is copied in its
        // own order, and no content type is added here.
        if (task->method == Method::Put)
            attempt.headers.emplace_back("Content-Type", "text/json;charset=utf-8");
        else if (task->header)
            for (const auto& [name, value] : *task->header)
                attempt.headers.emplace_back(name, value);
        // GET and PUT leave bodyKind at None. The body is copied, not moved, because a retry sends
        // it again.
        if (task->method == Method::PostBody || task->method == Method::PostForm)
        {
            attempt.bodyKind = task->method == Method::PostBody ? HttpAttempt::Body::Raw : HttpAttempt::Body::Form;
            attempt.body = task->body;
        }
        task->attempt = transport->Send(attempt);
        active.emplace(task->attempt, task);
    }

    // Takes the task off the wire and out of active. Resetting the id makes a second call
    // harmless, as when a handle is cancelled after its attempt has ended.
    void Release(HttpTask& task)
    {
        if (task.attempt == 0)
            return;
        transport->Abort(task.attempt);
        active.erase(task.attempt);
        task.attempt = 0;
    }

    void Cancel(const std::shared_ptr<HttpTask>& task)
    {
        // A task is either in flight or waiting in refused, so one of these two steps finds
        // nothing to do.
        Release(*task);
        std::erase(refused, task);
    }

    void LogDone(const HttpTask& task)
    {
        // Answers can be large: do not even build the lines when nobody will see them.
        if (!Utility::Debug::IsLogFM || !base::Log::IsEnabled())
            return;
        if (task.header && base::Log::IsEnabled() && task.method != Method::Put)
            Utility::Debug::LogFM("HttpManager.Get.url = " + task.url + " header:" + task.header->ToJson());
        // The loop figure is the number of attempts left: a GET started with loop 3 logs 2 when
        // its first attempt ends.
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
        // The handle is marked finished before any subscriber or callback runs, so they already
        // see the request as over.
        task->handle.MarkFinished();
        // Raised only around the event, so that a subscriber can ask FinishingBackground() which
        // kind of request it is being told about. It is lowered again before the task's own
        // callback.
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

    void Complete(HttpTransport::Id id, HttpAttemptOutcome outcome)
    {
        const auto found = active.find(id);
        // The id has already been released, so there is no task left to tell.
        if (found == active.end())
            return;
        // This copy keeps the task alive once its entry is erased. Erasing before the callbacks
        // matters too: a callback may start requests, and inserting into the map can invalidate
        // the iterator.
        const std::shared_ptr<HttpTask> task = found->second;
        active.erase(found);
        task->attempt = 0;
        task->status = outcome.status;
        lastWireStatus = static_cast<int>(outcome.status);
        task->answer = std::move(outcome.answer);
        if (!outcome.error.empty())
            Utility::Debug::LogFM("HttpManager.transport.error = " + task->url + " error:" + outcome.error);
        LogDone(*task);
        // With loop 3, StartAttempt leaves 2, 1 and then 0, so failures of the first two attempts
        // send again and the third one finishes the task. A URL-encoded form finishes after its
        // first attempt, whatever its outcome.
        const bool retries = task->method != Method::PostForm;
        if (!outcome.succeeded && retries && task->loop > 0)
        {
            StartAttempt(task);
            return;
        }
        Finish(task, outcome.succeeded);
    }

    void Pump()
    {
        if (!refused.empty())
        {
            std::vector<std::shared_ptr<HttpTask>> now;
            // Swapping first lets callbacks start requests safely: one refused meanwhile goes into
            // the emptied list and reports on the next pump, instead of growing the vector being
            // walked.
            now.swap(refused);
            for (const auto& task : now)
                Finish(task, false);
        }
        // Tested after the refused tasks have reported, so an attempt started by one of their
        // callbacks is polled in this same pump.
        if (active.empty())
            return;
        transport->Poll([this](HttpTransport::Id id, HttpAttemptOutcome outcome) { Complete(id, std::move(outcome)); });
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
    // The constructor is private, which rules out std::make_unique here. Creation takes no lock,
    // so calls must come from one thread.
    if (!instance)
        instance.reset(new HttpManager());
    return *instance;
}

void HttpManager::Shutdown() { instance.reset(); }

HttpManager::HttpManager() : impl(std::make_unique<Impl>())
{
    // Set before the frame subscription below, because Finish raises requestFinished through
    // owner.
    impl->owner = this;
    Utility::Debug::LogFM("HttpManager init");
    pump = engine::Subscription(FrameworkEvent::HostUpdate, [this] { Update(); });
}

HttpManager::~HttpManager()
{
    // Transfers still in flight end here without their callbacks: the session that asked is over.
    pump.Reset();
    while (!impl->active.empty())
    {
        // Release erases the map entry, so the task is held by a copy and the loop takes begin()
        // afresh each time.
        const std::shared_ptr<HttpTask> task = impl->active.begin()->second;
        impl->Release(*task);
    }
    impl->refused.clear();
}

void HttpManager::Update() { impl->Pump(); }

// A task leaves both containers before its callback runs, so a callback does not count its own
// request.
std::size_t HttpManager::InFlightCount() const { return impl->active.size() + impl->refused.size(); }

int HttpManager::LastWireStatus() const { return impl->lastWireStatus; }
std::size_t HttpManager::AwaitedCount() const
{
    std::size_t count = 0;
    for (const auto& [easy, task] : impl->active)
        count += task->awaited ? 1 : 0;
    // Refused tasks count as well, since their failure callbacks have yet to run.
    for (const std::shared_ptr<HttpTask>& task : impl->refused)
        count += task->awaited ? 1 : 0;
    return count;
}

bool HttpManager::FinishingBackground() const { return impl->finishingBackground; }

// A counter rather than a flag, so scopes can nest and the inner one's end does not cancel the
// outer one.
HttpManager::BackgroundSends::BackgroundSends() { ++Instance().impl->backgroundScopes; }

HttpManager::BackgroundSends::~BackgroundSends()
{
    if (instance)
        --instance->impl->backgroundScopes;
}

namespace
{
// Stores loop and timeout as given; Start replaces values that are out of range.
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
    // The two parts are joined as they are, with no slash added, so one of them must supply it.
    // With an empty BaseUrl, "/list" stays a bare path and Start refuses it.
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
    // A missing form sends an empty body, while a form without entries still goes through
    // ToJson().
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
    // The string serves as a byte container: built from the iterator range, it keeps zero bytes
    // and the full length.
    return Post4(FrameworkConfig::BaseUrl + path, std::string(form.begin(), form.end()), std::move(success),
                 std::move(fail), std::move(header), loop, timeout);
}

void HttpManager::Put(const std::string& url, TextCallback suc, TextCallback fail, int loop, int timeout)
{
    auto task = MakeTask(Method::Put, url, std::nullopt, loop, timeout);
    task->success = std::move(suc);
    task->fail = std::move(fail);
    // The handle is dropped, so the caller has no means of cancelling a PUT.
    impl->Start(std::move(task));
}

void HttpManager::Put1(const std::string& path, TextCallback suc, TextCallback fail, int loop, int timeout)
{
    Put(FrameworkConfig::BaseUrl + path, std::move(suc), std::move(fail), loop, timeout);
}

} // namespace KorvelFramework
