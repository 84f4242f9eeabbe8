/*
 * Checks that IsoTime turns a time point into ISO 8601 text and back, whatever the C locale, and
 * that malformed text gives an empty optional.
 */
#include "sdk/core/IsoTime.h"

#include <clocale>

#include <gtest/gtest.h>

namespace KorvelSDK
{
namespace
{
using Clock = std::chrono::system_clock;

TEST(IsoTime, WritesAndReadsTheSameInstant)
{
    const Clock::time_point time = Clock::time_point(std::chrono::seconds(1'766'577'909));
    const std::string text = IsoTime::Format(time);
    // 19 characters of date and time plus 6 of offset, such as +01:00, make 25.
    EXPECT_EQ(text.size(), 25u) << text;
    EXPECT_EQ(IsoTime::Parse(text), time);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a locale that writes dates its own way changes nothing
    EXPECT_EQ(IsoTime::Parse(text), time);
    std::setlocale(LC_ALL, "C");
}

TEST(IsoTime, ReadsOffsetsAndRefusesEverythingElse)
{
    const Clock::time_point utc = Clock::time_point(std::chrono::seconds(1'766'577'909));
    EXPECT_EQ(IsoTime::Parse("2025-12-24T12:05:09Z"), utc);
    // 13:05:09 at +01:00 is 12:05:09 UTC; the .250 fraction is dropped.
    EXPECT_EQ(IsoTime::Parse("2025-12-24T13:05:09.250+01:00"), utc);
    EXPECT_EQ(IsoTime::Parse("2025-12-24T07:05:09-05:00"), utc);
    for (const char* bad : {"", "12/24/2025 12:05:09", "2025-13-24T12:05:09Z", "2025-12-24T12:05:09+1", "2025-12-24",
                            "2025-12-24T12:05:09Zjunk", "２０２５-12-24T12:05:09Z"})
        EXPECT_FALSE(IsoTime::Parse(bad)) << bad;
    // Text without an offset is read as local time, so the date holds in any zone.
    EXPECT_EQ(IsoTime::LocalDate(IsoTime::Parse("2025-12-24T12:05:09").value()), "2025-12-24");
}
} // namespace
} // namespace KorvelSDK
