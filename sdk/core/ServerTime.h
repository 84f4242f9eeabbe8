#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace KorvelSDK
{

/// A clock that follows the publisher's server: it asks "tool/time" at start, every 300 s of frame
/// time and when the game resumes from a pause, and in between advances by the frame time that has
/// passed. Until an answer arrives, and after a failed or empty one, it is the local clock plus the
/// frame time since then.
class ServerTime
{
public:
    using Clock = std::chrono::system_clock;
    /// Seconds of frame time between two time requests.
    static constexpr float SYNC_PERIOD = 300.0f;

    /// The session's clock, made on first use: it starts from the local clock, follows the frame
    /// event and sends the first time request.
    static ServerTime& Instance();
    /// Destroys the clock (KV::Shutdown); answers still in flight are then ignored.
    static void Shutdown();

    /// Logs "ServerTime.Init" (the clock itself starts on first use).
    void Init();
    /// The server-corrected time (the local clock when SDKConfig.UseServerTime is off): the last
    /// synchronisation plus the whole seconds of frame time since.
    Clock::time_point Now() const;

    /// One frame of `seconds` (the frame event calls it with the frame's unscaled time).
    void Step(float seconds);
    /// Sends a time request now.
    void RequestTime();

    /// Replaces the local clock (tests that cross days). Advanced use only.
    static void SetLocalClock(std::function<Clock::time_point()> clock);
    /// The local clock (the system's, or the one a test set).
    static Clock::time_point LocalNow();

    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;
    ~ServerTime();

private:
    ServerTime();
    void OnAnswer(const std::string& text);
    void UseLocalClock();

    Clock::time_point _nowTime;
    float _getTimeTime = 0.0f;
    float _fixtime = 0.0f;
    engine::Subscription frame;
    engine::Subscription pause;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    static inline std::unique_ptr<ServerTime> instance;
    static inline std::function<Clock::time_point()> localClock;
};

} // namespace KorvelSDK
