/*
 * Checks the conversion between calendar fields and epoch stamps, the replaceable clock behind the
 * current time, and the formatting of countdowns and numbered placeholders. Fields turned into a
 * stamp are read as UTC, whereas a stamp turned into fields gives local time, so the round trips
 * here hold only with a zone offset of zero. Clock and offset are shared by the whole process; the
 * test that replaces them ends with a framework shutdown, which brings the present time back.
 */
#include "framework/core/utility/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/GI.h"
#include "framework/core/utility/CompositeFormat.h"
#include "framework/core/utility/WallClock.h"

using KorvelFramework::Utility::CompositeFormat;
using KorvelFramework::Utility::DateTime;
using KorvelFramework::Utility::DateTimeValue;
using KorvelFramework::Utility::WallClock;

TEST(DateTimeTest, StampsCountFromTheEpoch)
{
    EXPECT_EQ(DateTime::GetTimeStamp(DateTimeValue{}), 0);
    EXPECT_EQ(DateTime::GetTimeStamp(DateTimeValue{2001, 9, 9, 1, 46, 40, 123}), 1000000000123);
    EXPECT_EQ(DateTime::GetTimeStampSecond(DateTimeValue{2001, 9, 9, 1, 46, 40, 0}), 1000000000);
    // One second before the epoch gives a negative stamp, not zero or an error.
    EXPECT_EQ(DateTime::GetTimeStamp(DateTimeValue{1969, 12, 31, 23, 59, 59, 0}), -1000);
}

TEST(DateTimeTest, SecondsRoundToNearestTiesToEven)
{
    // Ties go to the even second: 500 ms gives 0, while 1500 and 2500 both give 2. Rounding halves
    // up would give 1, 2 and 3.
    const std::pair<int, std::int64_t> cases[] = {{0, 0}, {499, 0}, {500, 0}, {501, 1}, {1500, 2}, {2500, 2}};
    for (const auto& [ms, seconds] : cases)
    {
        DateTimeValue t{};
        t.second = ms / 1000;
        t.millisecond = ms % 1000;
        EXPECT_EQ(DateTime::GetTimeStampSecond(t), seconds) << ms;
    }
}

TEST(DateTimeTest, CurrentStampsAgree)
{
    const std::int64_t ms = DateTime::GetTimeStamp();
    const std::int64_t s = DateTime::GetTimeStampSecond();
    EXPECT_GT(ms, 1700000000000);
    // The division drops the milliseconds and the clock can move between the two reads, so the
    // stamps need not match exactly.
    EXPECT_LE(std::abs(s - ms / 1000), 2);
}

TEST(DateTimeTest, StampToLocalTimeAndBack)
{
    // Local time read back as if it were UTC differs from the stamp by the zone offset only.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ; the literal fields below are UTC and match local
    // time only then.
    tzset();
    const DateTimeValue t = DateTime::TimeStampToTime(1000000000123);
    EXPECT_EQ(t, (DateTimeValue{2001, 9, 9, 1, 46, 40, 123}));
    EXPECT_EQ(DateTime::TimeStampToTimeSecond(1000000000), (DateTimeValue{2001, 9, 9, 1, 46, 40, 0}));
    // One millisecond before the epoch falls in 1969, so splitting the stamp into fields has to
    // round down, not towards zero.
    EXPECT_EQ(DateTime::GetTimeStamp(DateTime::TimeStampToTime(-1)), -1);
}

TEST(DateTimeTest, OneClockSetInOnePlaceUntilTheFrameworkShutsDown)
{
    const WallClock::TimePoint set(std::chrono::milliseconds(1000000000123));
    WallClock::SetDeviceTime([&] { return set; });
    // Five and a half hours, 19800 s, which moves 01:46:40 UTC to 07:16:40 local.
    WallClock::SetUtcOffset(5 * 3600 + 1800);
    EXPECT_EQ(DateTime::GetTimeStamp(), 1000000000123);
    EXPECT_EQ(DateTime::TimeStampToTime(DateTime::GetTimeStamp()), (DateTimeValue{2001, 9, 9, 7, 16, 40, 123}));
    EXPECT_EQ(WallClock::LocalText(WallClock::DeviceNow(), "%Y-%m-%d %H:%M:%S"), "2001-09-09 07:16:40");
    EXPECT_EQ(WallClock::UtcOffsetSeconds(set), 5 * 3600 + 1800);
    // The local fields hold whole seconds, so the 123 ms are lost on the way and the expected
    // value is cut to match.
    EXPECT_EQ(WallClock::FromLocalFields(WallClock::LocalFields(set)),
              std::chrono::time_point_cast<std::chrono::seconds>(set));

    // Server time: the last synchronisation plus whole seconds of frame time.
    EXPECT_EQ(WallClock::ServerNow(), set);
    // Until this call the server time equals the device time.
    WallClock::SyncServer(set + std::chrono::hours(1));
    WallClock::AdvanceServer(1.9f);
    EXPECT_EQ(WallClock::ServerNow(), set + std::chrono::hours(1) + std::chrono::seconds(1));

    KorvelFramework::GI::Shutdown();
    EXPECT_GT(DateTime::GetTimeStamp(), 1700000000000);
    // A synchronisation that survived the shutdown would still read one hour and one second past
    // the set time.
    EXPECT_GT(WallClock::ServerNow(), set + std::chrono::hours(2));
}

TEST(DateTimeTest, CountDownTexts)
{
    // 3725 s is 1 × 3600 + 2 × 60 + 5.
    EXPECT_EQ(DateTime::FormatLeftTimeToHoure(3725, "{0}:{1}:{2}"), "1:2:5");
    EXPECT_EQ(DateTime::FormatLeftTimeToHoure(3725, "{0:D2}:{1:D2}:{2:00}"), "01:02:05");
    EXPECT_EQ(DateTime::FormatLeftTimeToMinutes(59, "{0}m{1}s"), "0m59s");
    EXPECT_EQ(DateTime::FormatLeftTimeToMinutes(125, "{1:D2} after {0}"), "05 after 2");
}

TEST(CompositeFormatTest, PlaceholdersWidthsAndBraces)
{
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(CompositeFormat::Format("{0,4}|{1,-3}|", {7, 8}), "   7|8  |");
    EXPECT_EQ(CompositeFormat::Format("{{{0}}}", {5}), "{5}");
    // The digit count leaves out the sign, so -4 becomes three digits after the minus.
    EXPECT_EQ(CompositeFormat::Format("{0:D3}", {-4}), "-004");
    // In turn: an index past the arguments, a missing closing brace, a stray one, an index that is
    // no number, an unknown format and an empty index.
    for (std::string_view bad : {"{1}", "{0", "}", "{x}", "{0:Q}", "{}"})
        EXPECT_THROW(CompositeFormat::Format(bad, {1}), std::invalid_argument) << bad;
}
