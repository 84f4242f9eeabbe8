#include "sdk/core/IsoTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "framework/core/utility/WallClock.h"

namespace KorvelSDK
{
namespace
{
std::tm LocalFields(IsoTime::Clock::time_point time) { return KorvelFramework::Utility::WallClock::LocalFields(time); }

// Reads exactly `digits` decimal digits at `at`.
bool Number(std::string_view text, std::size_t at, std::size_t digits, int& value)
{
    if (at + digits > text.size())
        return false;
    // from_chars alone would accept a minus sign or stop early at a non-digit, so the characters
    // are tested first.
    for (std::size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data() + at, text.data() + at + digits, value);
    return true;
}
} // namespace

std::string IsoTime::Format(Clock::time_point time)
{
    const std::tm fields = LocalFields(time);
    // tm_gmtoff counts seconds east of UTC. The sign is split off before dividing into hours and
    // minutes: -5400 gives -90 minutes, printed as -01:30.
    const long offset = fields.tm_gmtoff / 60;
    const long absolute = offset < 0 ? -offset : offset;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
                  offset < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

std::optional<IsoTime::Clock::time_point> IsoTime::Parse(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Number(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Number(text, 5, 2, month) ||
        text[7] != '-' || !Number(text, 8, 2, day) || (text[10] != 'T' && text[10] != ' ') ||
        !Number(text, 11, 2, hour) || text[13] != ':' || !Number(text, 14, 2, minute) || text[16] != ':' ||
        !Number(text, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9';)
            ++at;
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    if (at == text.size())
    {
        return KorvelFramework::Utility::WallClock::FromLocalFields(fields);
    }
    long offsetMinutes = 0;
    if (text[at] == 'Z' && at + 1 == text.size())
    {
        offsetMinutes = 0;
    }
    else if ((text[at] == '+' || text[at] == '-') && at + 6 == text.size() && text[at + 3] == ':')
    {
        int hours = 0, minutes = 0;
        if (!Number(text, at + 1, 2, hours) || !Number(text, at + 4, 2, minutes) || hours > 14 || minutes > 59)
            return std::nullopt;
        offsetMinutes = (text[at] == '-' ? -1 : 1) * (hours * 60L + minutes);
    }
    else
    {
        return std::nullopt;
    }
    const std::time_t utc = timegm(&fields);
    return Clock::from_time_t(utc) - std::chrono::minutes(offsetMinutes);
}

std::string IsoTime::LocalDate(Clock::time_point time)
{
    const std::tm fields = LocalFields(time);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    return text;
}

} // namespace KorvelSDK
