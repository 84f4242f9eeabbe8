#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/utility/DateTimeValue.h"

namespace KorvelFramework::Utility
{

/// Unix time stamps counted from 1970-01-01 00:00:00.000 and count-down texts; the current time is
/// the device's time of WallClock.
class DateTime
{
public:
    /// Milliseconds from the epoch to the current UTC time.
    static std::int64_t GetTimeStamp();
    /// Milliseconds from the epoch to `time`, its fields taken as they are (no zone conversion).
    static std::int64_t GetTimeStamp(const DateTimeValue& time);
    /// Seconds from the epoch to the current UTC time (rounded, ties to even).
    static std::int64_t GetTimeStampSecond();
    /// Seconds from the epoch to `time`, its fields taken as they are (rounded, ties to even).
    static std::int64_t GetTimeStampSecond(const DateTimeValue& time);
    /// The local date-time of a millisecond Unix stamp.
    static DateTimeValue TimeStampToTime(std::int64_t timeStamp);
    /// The local date-time of a second Unix stamp.
    static DateTimeValue TimeStampToTimeSecond(std::int64_t timeStamp);
    /// `format` filled with {0} = minutes and {1} = seconds of `left` whole seconds.
    static std::string FormatLeftTimeToMinutes(std::int64_t left, std::string_view format);
    /// `format` filled with {0} = hours, {1} = minutes and {2} = seconds of `left` whole seconds.
    static std::string FormatLeftTimeToHoure(std::int64_t left, std::string_view format);
};

} // namespace KorvelFramework::Utility
