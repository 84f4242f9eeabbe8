/*
 * Supplies device time, server time and local calendar fields from one shared ClockState. Device
 * time comes from an installed source or else the system clock. Once synced, server time starts at
 * the given instant and moves only through AdvanceServer, so the caller has to feed it elapsed
 * seconds. Zone conversions use the fixed offset when one is set and the host's zone otherwise.
 */
#include "framework/core/utility/WallClock.h"

#include "engine/core/ServiceSlot.h"

namespace KorvelFramework::Utility
{
namespace
{
struct ClockState
{
    std::function<WallClock::TimePoint()> device;
    std::optional<long> utcOffset;
    std::optional<WallClock::TimePoint> synced;
    float sinceSync = 0.0f;
};

engine::ServiceSlot<ClockState> stateSlot;
} // namespace

WallClock::TimePoint WallClock::DeviceNow()
{
    const ClockState& state = stateSlot.Get();
    return state.device ? state.device() : Clock::now();
}

std::int64_t WallClock::DeviceMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(DeviceNow().time_since_epoch()).count();
}

WallClock::TimePoint WallClock::ServerNow()
{
    const ClockState& state = stateSlot.Get();
    const TimePoint base = state.synced ? *state.synced : DeviceNow();
    // Only whole seconds count: 2.9 accumulated adds 2, and the fraction stays in sinceSync for
    // later.
    return base + std::chrono::seconds(static_cast<long long>(state.sinceSync));
}

void WallClock::SyncServer(TimePoint time)
{
    ClockState& state = stateSlot.Get();
    state.synced = time;
    // The new time already covers the seconds counted so far; keeping them would add them twice.
    state.sinceSync = 0.0f;
}

void WallClock::AdvanceServer(float seconds) { stateSlot.Get().sinceSync += seconds; }

std::tm WallClock::LocalFields(TimePoint time)
{
    const std::optional<long> fixed = stateSlot.Get().utcOffset;
    std::tm fields{};
    if (fixed)
    {
        // Reading a shifted time as UTC yields local fields: with offset 28800 the epoch reads
        // 08:00. tm_gmtoff is then set by hand because gmtime_r reports zero there and
        // UtcOffsetSeconds relies on it.
        const std::time_t shifted = Clock::to_time_t(time) + *fixed;
        gmtime_r(&shifted, &fields);
        fields.tm_gmtoff = *fixed;
        return fields;
    }
    const std::time_t seconds = Clock::to_time_t(time);
    localtime_r(&seconds, &fields);
    return fields;
}

std::optional<WallClock::TimePoint> WallClock::FromLocalFields(std::tm fields)
{
    if (const std::optional<long> fixed = stateSlot.Get().utcOffset)
        return Clock::from_time_t(timegm(&fields) - *fixed);
    // A value of -1 lets mktime work out whether daylight saving applies, whatever the caller's
    // fields say.
    fields.tm_isdst = -1;
    const std::time_t local = std::mktime(&fields);
    if (local == static_cast<std::time_t>(-1))
        return std::nullopt;
    return Clock::from_time_t(local);
}

long WallClock::UtcOffsetSeconds(TimePoint time) { return LocalFields(time).tm_gmtoff; }

std::string WallClock::LocalText(TimePoint time, const char* format)
{
    const std::tm fields = LocalFields(time);
    char text[64];
    // strftime returns 0 when the text and its terminator do not fit the 64 bytes, so an overlong
    // result comes back as an empty string.
    const std::size_t length = std::strftime(text, sizeof text, format, &fields);
    return std::string(text, length);
}

void WallClock::SetDeviceTime(std::function<TimePoint()> source) { stateSlot.Get().device = std::move(source); }

void WallClock::SetUtcOffset(std::optional<long> seconds) { stateSlot.Get().utcOffset = seconds; }

void WallClock::Shutdown() { stateSlot.Shutdown(); }

} // namespace KorvelFramework::Utility
