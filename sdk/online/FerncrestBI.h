#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "framework/core/http/StringMap.h"

namespace KorvelSDK
{

/// Install, login and payment events for the business-intelligence tracking service: queued, sent in
/// signed batches (header "sign" = MD5 of the body followed by the app key), retried, and put back
/// into the queue when a send fails. The queue (with any batch in flight) is kept in the preferences,
/// so a restart or kill loses no event; it is capped, the oldest events dropped first. Nothing is sent
/// while the app key is empty. Address, id and key come from the deployment settings and are never
/// logged. Main thread only.
class FerncrestBI
{
public:
    using Json = nlohmann::ordered_json;

    static constexpr int _maxDataCount = 30;
    static constexpr int _reportInterval = 60;
    /// Events kept at most (queue and batches in flight together); tests lower it.
    static inline std::size_t MaxKept = 1000;
    /// The int preference set once the server accepted the install event.
    static constexpr const char* INSTALL_KEY = "FerncrestBI";
    /// The preference holding the unsent events.
    static constexpr const char* QUEUE_KEY = "FerncrestBI_queue";

    static FerncrestBI& Instance();
    static void Shutdown();

    /// Subscribes to the quit, pause, frame and hidden events and tracks the install.
    void Init();
    /// Runs Init once the SDK's start-up chain has completed (InstallOnlineServices arms it).
    void InitOnSdkStart();
    void TrackInstall(int level, int episode);
    void TrackLogin(const std::string& systemLanguage, int level, int episode);
    /// False (with an error logged, nothing queued) when `dict` repeats "payAmount" or "orderId".
    bool TrackPay(double payAmount, const std::string& orderId,
                  const std::vector<std::pair<std::string, std::string>>& dict);
    void SendEvent(const std::string& action, const KorvelFramework::StringMap& props, int level, int episode);
    /// Sends the queue now.
    void Flash();

    /// "+08" for UTC+8 and UTC+8:30, "-05" for UTC-5: the sign, then at least two digits of whole hours.
    static std::string TimeZoneText(int offsetSeconds);
    /// The signature of a body: 32 lower-case hex digits of MD5(body + key).
    static std::string Sign(const std::string& body, const std::string& key);

    std::size_t QueuedCount() const { return _eventList.size(); }
    std::size_t InFlightCount() const { return inFlight.size(); }

    FerncrestBI(const FerncrestBI&) = delete;
    FerncrestBI& operator=(const FerncrestBI&) = delete;
    ~FerncrestBI();

private:
    FerncrestBI();
    void Tick();
    void Persist();
    void Load();
    void OnSent(std::uint64_t id, const std::string& text);
    void OnFailed(std::uint64_t id);
    void Cap();

    std::vector<Json> _eventList;
    std::map<std::uint64_t, std::vector<Json>> inFlight;
    std::uint64_t nextBatch = 1;
    int _seq = 1;
    float _curTime = 0.0f;
    bool warnedNoKey = false;
    bool initialised = false;
    std::vector<engine::Subscription> subscriptions;
    engine::Subscription started;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    static inline std::unique_ptr<FerncrestBI> instance;
};

} // namespace KorvelSDK
