#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace KorvelFramework::Utility
{

/// The program's one clock of the time of day: the device's time and zone, the server time that the
/// SDK keeps in step with the publisher's server (ServerTime drives it), and the local text forms of
/// both. Every reader of the time of day asks here, so a test sets the device's time or zone in one
/// place; the framework's shutdown returns the clock to the system's time and zone, unsynchronised.
class WallClock
{
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    /// The device's time (the system's, or the one a test set).
    static TimePoint DeviceNow();
    /// The device's time in milliseconds from the Unix epoch.
    static std::int64_t DeviceMillis();

    /// The server time: the last synchronisation plus the whole seconds of frame time since (the
    /// fraction dropped); before the first synchronisation the device's time stands for it.
    static TimePoint ServerNow();
    /// A synchronisation: the server's time, or the device's after a failed request.
    static void SyncServer(TimePoint time);
    /// Frame time passing since the last synchronisation.
    static void AdvanceServer(float seconds);

    /// The local calendar fields of `time` in the device's zone, with `tm_gmtoff` set.
    static std::tm LocalFields(TimePoint time);
    /// The time of local calendar fields in the device's zone; nothing when they name no time.
    static std::optional<TimePoint> FromLocalFields(std::tm fields);
    /// The device zone's offset from UTC at `time`, in seconds.
    static long UtcOffsetSeconds(TimePoint time);
    /// `time` as local time written with a strftime format ("%Y-%m-%d %H:%M:%S").
    static std::string LocalText(TimePoint time, const char* format);

    /// Replaces the device's time (tests that cross days); nullptr returns to the system's clock.
    static void SetDeviceTime(std::function<TimePoint()> source);
    /// Fixes the device zone's offset from UTC (tests of zone texts); nullopt returns to the system's.
    static void SetUtcOffset(std::optional<long> seconds);
    /// Back to the system's time and zone with no synchronisation (GI::Shutdown).
    static void Shutdown();
};

} // namespace KorvelFramework::Utility
