/*
 * Converts between Unix stamps and calendar fields and splits countdowns for display. The clock
 * and the local zone come from WallClock, so a replaced device time or fixed offset shows up here
 * too. The two directions are inverses only at a zero local offset: at UTC+8, stamp 0 becomes
 * 08:00, which GetTimeStamp turns into 28800000.
 */
#include "framework/core/utility/DateTime.h"

#include <chrono>
#include <ctime>

#include "framework/core/utility/CompositeFormat.h"
#include "framework/core/utility/WallClock.h"

namespace KorvelFramework::Utility
{
namespace
{
// Rounds toward negative infinity where C++ division truncates toward zero: -1 over 1000 gives -1,
// not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Seconds of a millisecond span, rounded to the nearest integer with ties to even.
std::int64_t RoundMillisToSeconds(std::int64_t ms)
{
    const std::int64_t q = FloorDiv(ms, 1000);
    const std::int64_t r = ms - q * 1000;
    // 1500 gives q = 1 and r = 500 and goes up to 2, while 2500 stays at 2; -1500 floors to the
    // even -2 and stays there.
    if (r > 500 || (r == 500 && (q & 1) != 0))
        return q + 1;
    return q;
}
} // namespace

std::int64_t DateTime::GetTimeStamp() { return WallClock::DeviceMillis(); }

std::int64_t DateTime::GetTimeStamp(const DateTimeValue& time)
{
    using namespace std::chrono;
    // A day past the month's end runs on, so 30 February 2023 counts as 2 March; the month must be
    // 1 to 12.
    const sys_days date = year{time.year} / month{static_cast<unsigned>(time.month)} / day{static_cast<unsigned>(time.day)};
    const auto stamp = date + hours{time.hour} + minutes{time.minute} + seconds{time.second} + milliseconds{time.millisecond};
    return duration_cast<milliseconds>(stamp.time_since_epoch()).count();
}

std::int64_t DateTime::GetTimeStampSecond() { return RoundMillisToSeconds(GetTimeStamp()); }

std::int64_t DateTime::GetTimeStampSecond(const DateTimeValue& time) { return RoundMillisToSeconds(GetTimeStamp(time)); }

DateTimeValue DateTime::TimeStampToTime(std::int64_t timeStamp)
{
    const std::int64_t secondsPart = FloorDiv(timeStamp, 1000);
    const std::tm local = WallClock::LocalFields(WallClock::TimePoint(std::chrono::seconds(secondsPart)));
    DateTimeValue value;
    value.year = local.tm_year + 1900;
    value.month = local.tm_mon + 1;
    value.day = local.tm_mday;
    value.hour = local.tm_hour;
    value.minute = local.tm_min;
    value.second = local.tm_sec;
    // Flooring keeps this within 0 to 999: stamp -1 is second -1 plus 999 ms.
    value.millisecond = static_cast<int>(timeStamp - secondsPart * 1000);
    return value;
}

DateTimeValue DateTime::TimeStampToTimeSecond(std::int64_t timeStamp) { return TimeStampToTime(timeStamp * 1000); }

std::string DateTime::FormatLeftTimeToMinutes(std::int64_t left, std::string_view format)
{
    // Minutes do not wrap at an hour: 3725 gives 62 and 5, whereas the hour form gives 1, 2 and 5.
    return CompositeFormat::Format(format, {left / 60, left % 60});
}

std::string DateTime::FormatLeftTimeToHoure(std::int64_t left, std::string_view format)
{
    return CompositeFormat::Format(format, {left / 3600, (left % 3600) / 60, left % 60});
}

} // namespace KorvelFramework::Utility
