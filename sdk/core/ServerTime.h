#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "framework/core/utility/WallClock.h"

namespace KorvelSDK
{

/// The SDK's face of the server time: it asks "tool/time" at start, every 300 s of frame time and
/// when the game resumes from a pause, and keeps the program's clock (WallClock) in step: the last
/// answer, advanced by the frame time that has passed. Until an answer arrives, and after a failed or
/// empty one, it is the device's time plus the frame time since then.
class ServerTime
{
public:
    using Clock = KorvelFramework::Utility::WallClock::Clock;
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


    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;
    ~ServerTime();

private:
    ServerTime();
    void OnAnswer(const std::string& text);
    void UseLocalClock();

    // The last synchronisation and the frame time since it are the clock's (WallClock::SyncServer).
    float _getTimeTime = 0.0f;
    engine::Subscription frame;
    engine::Subscription pause;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    static inline std::unique_ptr<ServerTime> instance;
};

} // namespace KorvelSDK
