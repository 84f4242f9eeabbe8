#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/RoutineHandle.h"
#include "framework/core/http/StringMap.h"

namespace KorvelFramework
{

class ImageLoder;

/// The one HTTP client: builds a request, applies the caller's header set, retries failed attempts,
/// logs the exchange and hands the raw answer to a success or failure callback. Transfers run on the
/// platform's non-blocking transport (HttpTransport) pumped once per frame (FrameworkEvent::HostUpdate
/// calls Update), so no frame waits on the network and every callback runs on the main thread, exactly
/// once per call.
///
/// `loop` is the number of attempts (below 1 behaves as 1); `timeout` is whole seconds, 0 meaning
/// FrameworkConfig::HttpTimeout. The failure callback receives the answer body as received (empty
/// when no answer arrived), never an error description. Only http and https URLs are reached, with
/// certificate checks on. A header set whose names or values hold CR or LF is refused: the call fails.
class HttpManager
{
public:
    using TextCallback = std::function<void(const std::string& text)>;
    using BytesCallback = std::function<void(const std::vector<std::uint8_t>& bytes)>;

    /// Largest answer body kept; a longer answer fails the attempt instead of filling memory.
    static inline std::size_t MaxAnswerBytes = 64u * 1024u * 1024u;

    /// The process-wide client (created on first use; subscribes itself to the frame event).
    static HttpManager& Instance();
    /// Destroys the service; the next Instance() creates it afresh (GI::Shutdown calls this).
    static void Shutdown();

    /// GET an absolute URL; success receives the answer text.
    RoutineHandle Get(const std::string& url, TextCallback success, TextCallback fail,
                      std::optional<HttpHeaders> header = std::nullopt, int loop = 1, int timeout = 0);
    /// GET an absolute URL; success receives the answer bytes.
    RoutineHandle Get(const std::string& url, BytesCallback success, TextCallback fail,
                      std::optional<HttpHeaders> header = std::nullopt, int loop = 1, int timeout = 0);
    /// GET FrameworkConfig::BaseUrl + path.
    RoutineHandle Get1(const std::string& path, TextCallback success, TextCallback fail,
                       std::optional<HttpHeaders> header = std::nullopt, int loop = 1, int timeout = 0);
    /// POST a key-value form (URL-encoded) to an absolute URL; one attempt.
    RoutineHandle Post(const std::string& url, const HttpForm& form, TextCallback success, TextCallback fail,
                       std::optional<HttpHeaders> header = std::nullopt, int timeout = 0);
    /// POST `form` as one flat JSON object of strings to BaseUrl + path; no map sends an empty body.
    RoutineHandle Post1(const std::string& path, const std::optional<HttpForm>& form, TextCallback success,
                        TextCallback fail, std::optional<HttpHeaders> header = std::nullopt, int loop = 1,
                        int timeout = 0);
    /// POST a key-value form (URL-encoded) to BaseUrl + path; one attempt.
    RoutineHandle Post2(const std::string& path, const HttpForm& form, TextCallback success, TextCallback fail,
                        std::optional<HttpHeaders> header = std::nullopt, int timeout = 0);
    /// POST the text `form` to BaseUrl + path.
    RoutineHandle Post3(const std::string& path, const std::string& form, TextCallback success, TextCallback fail,
                        std::optional<HttpHeaders> header = std::nullopt, int loop = 1, int timeout = 0);
    /// POST the text `form` to an absolute URL.
    RoutineHandle Post4(const std::string& url, const std::string& form, TextCallback success, TextCallback fail,
                        std::optional<HttpHeaders> header = std::nullopt, int loop = 1, int timeout = 0);
    /// POST the bytes `form` as they are to BaseUrl + path.
    RoutineHandle Post5(const std::string& path, const std::vector<std::uint8_t>& form, TextCallback success,
                        TextCallback fail, std::optional<HttpHeaders> header = std::nullopt, int loop = 1,
                        int timeout = 0);
    /// PUT an absolute URL with no body and only "Content-Type: text/json;charset=utf-8".
    void Put(const std::string& url, TextCallback suc, TextCallback fail, int loop = 1, int timeout = 0);
    /// PUT BaseUrl + path, as Put.
    void Put1(const std::string& path, TextCallback suc, TextCallback fail, int loop = 1, int timeout = 0);
    /// The shared web-image loader, made on the first call.
    ImageLoder& GetImageLoder();

    /// Advances every transfer without blocking and runs the callbacks of those that ended. Called once
    /// per frame by the frame event; calling it more often only makes answers arrive sooner.
    void Update();
    /// Requests started and not yet finished (retries count as one).
    std::size_t InFlightCount() const;
    /// What the last attempt that went to the network brought: its HTTP status, 0 when no answer
    /// arrived (no route, refused, timed out), -1 before any attempt ended. Reachability for reports.
    int LastWireStatus() const;
    /// Those of them whose answers change what the game does (all but background sends): a headless
    /// frame waits for these only.
    std::size_t AwaitedCount() const;
    /// True while requestFinished is raised for a background send (the event log leaves those out,
    /// since they finish whenever the network lets them).
    bool FinishingBackground() const;

    /// While one lives, the requests started are background sends: tracking and analytics, whose
    /// answers change nothing the game shows or keeps.
    class BackgroundSends
    {
    public:
        BackgroundSends();
        ~BackgroundSends();
        BackgroundSends(const BackgroundSends&) = delete;
        BackgroundSends& operator=(const BackgroundSends&) = delete;
    };

    /// Raised once per request when it finishes, before its callback, with the method ("GET", "POST",
    /// "PUT"), the URL and the last HTTP status (0 when no answer arrived). The headless event log
    /// listens here; subscribers must not keep the URL's query values.
    engine::Event<const std::string&, const std::string&, int> requestFinished;

    HttpManager(const HttpManager&) = delete;
    HttpManager& operator=(const HttpManager&) = delete;

    ~HttpManager();

private:
    static inline std::unique_ptr<HttpManager> instance;
    HttpManager();
    // A subscription, not an id: at a process exit without the session's teardown the event may go first.
    engine::Subscription pump;

    struct Impl;
    std::unique_ptr<Impl> impl;
    std::unique_ptr<ImageLoder> imageLoder;
};

} // namespace KorvelFramework
