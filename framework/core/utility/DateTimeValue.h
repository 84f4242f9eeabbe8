#pragma once

#include <cstdint>

namespace KorvelFramework::Utility
{

/// A calendar date and clock time with no time zone attached; what it means (local or UTC) is up to
/// the code that made it, exactly as the time-stamp helpers expect.
struct DateTimeValue
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTimeValue&) const = default;
};

} // namespace KorvelFramework::Utility
