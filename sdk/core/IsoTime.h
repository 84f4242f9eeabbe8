#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace KorvelSDK
{

/// Stored date-times as ISO 8601 text with the local offset ("2026-12-24T11:05:09+01:00"), written and
/// read the same way in every locale, and the local calendar day of a time ("2026-12-24").
class IsoTime
{
public:
    using Clock = std::chrono::system_clock;

    /// The time in local time with its offset, to the second.
    static std::string Format(Clock::time_point time);
    /// Reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction and "Z" or "+HH:MM"/"-HH:MM" (local time
    /// without either); nothing when the text is anything else.
    static std::optional<Clock::time_point> Parse(std::string_view text);
    /// The local calendar day, "yyyy-MM-dd".
    static std::string LocalDate(Clock::time_point time);
};

} // namespace KorvelSDK
