/*
 * Turns occasional server answers into a clock that can be read at any moment. Frame events and
 * HTTP callbacks both feed WallClock, which holds the time itself, while this class keeps only the
 * seconds counted towards the next periodic request. Now() therefore returns at once and does not
 * wait for the network.
 */
#include "sdk/core/ServerTime.h"

#include "engine/core/Time.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/DataStruct.h"
#include "sdk/core/SDKConfig.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;
using KorvelFramework::Utility::WallClock;

ServerTime& ServerTime::Instance()
{
    if (!instance)
    {
        instance.reset(new ServerTime());
        // Sent after the pointer is stored, so a nested Instance() call finds this object.
        instance->RequestTime();
    }
    return *instance;
}

void ServerTime::Shutdown() { instance.reset(); }

ServerTime::ServerTime()
{
    UseLocalClock();
    frame = engine::Subscription(KorvelFramework::FrameworkEvent::HostUpdate,
                                 [this] { Step(engine::Time::UnscaledDeltaTime()); });
    // Frame time stands still while the game is paused: catch up with the server on resuming.
    pause = engine::Subscription(KorvelFramework::FrameworkEvent::HostApplicationPause, [this](bool paused) {
        if (!paused)
            RequestTime();
    });
}

ServerTime::~ServerTime() { *alive = false; }

void ServerTime::Init() { Debug::LogSDK("ServerTime.Init"); }

ServerTime::Clock::time_point ServerTime::Now() const
{
    if (!SDKConfig::UseServerTime)
        return WallClock::DeviceNow();
    return WallClock::ServerNow();
}

void ServerTime::Step(float seconds)
{
    WallClock::AdvanceServer(seconds);
    _getTimeTime += seconds;
    if (_getTimeTime >= SYNC_PERIOD)
    {
        // Back to zero rather than minus the period, so overshoot is dropped: 299.9 s plus a 0.2 s
        // frame restarts at 0, not 0.1. A failed request gets no early retry here.
        _getTimeTime = 0.0f;
        RequestTime();
    }
}

void ServerTime::RequestTime()
{
    // The callbacks capture a raw `this`. The weak pointer expires with the member `alive`, so an
    // answer after Shutdown touches nothing.
    std::weak_ptr<bool> living = alive;
    KorvelFramework::HttpManager::Instance().Get1(
        "tool/time",
        [this, living](const std::string& text) {
            if (!living.expired())
                OnAnswer(text);
        },
        [this, living](const std::string&) {
            if (!living.expired())
                UseLocalClock();
        });
}

void ServerTime::OnAnswer(const std::string& text)
{
    DataStruct::TimeStampData answer;
    const base::Result<> read = DataStruct::ParseRecord(text, answer);
    if (!read)
    {
        Debug::LogSDK("RequestTime.error " + read.error);
        UseLocalClock();
        return;
    }
    // Code 200 without a time keeps the local clock rather than jumping to 1970.
    if (answer.code != 200 || !answer.data)
    {
        UseLocalClock();
        return;
    }
    // The value counts milliseconds since 1970 UTC: 1700000000000 is 14 November 2023, 22:13:20.
    WallClock::SyncServer(Clock::time_point(std::chrono::milliseconds(*answer.data)));
}

void ServerTime::UseLocalClock()
{
    WallClock::SyncServer(WallClock::DeviceNow());
}

} // namespace KorvelSDK
