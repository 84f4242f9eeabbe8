#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"

namespace base::test
{
namespace
{
TEST(LogTest, BytesThatAreNotTextAreWrittenEscaped)
{
    const struct
    {
        std::string given;
        std::string written;
    } cases[] = {
        {"Levels/Level_01: plain", "Levels/Level_01: plain"},
        {"name \xE6\xB2\xB3\xE9\xA9\xAC kept", "name \xE6\xB2\xB3\xE9\xA9\xAC kept"},  // well-formed UTF-8
        {"\x89PNG\r\n\x1A\n", "\\x89PNG\\x0D\\x0A\\x1A\\x0A"},                           // a picture's header
        {"colour \x1B[31mred", "colour \\x1B[31mred"},                                   // a terminal escape
        {std::string("nul \0 byte", 10), "nul \\x00 byte"},
        {"cut \xE6\xB2", "cut \\xE6\\xB2"},                   // a sequence cut short
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"del \x7F", "del \\x7F"},
    };
    for (const auto& item : cases)
    {
        LogCapture log;
        Log::Error(item.given);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], item.written);
    }
}

// A line of any length is written at most MAX_LINE_BYTES long, never halving a character, and says
// how much it left out.
TEST(LogTest, LongLinesAreCutAtACharacterBoundary)
{
    const std::string huge = "url = http://x/" + std::string(5 * 1024 * 1024, 'a');
    std::string chinese;
    for (int i = 0; i < 1500; ++i)
        chinese += "\xE6\xB2\xB3";
    for (const std::string& given : {huge, std::string(4093, 'c') + "\xE6\xB2\xB3\xE9\xA9\xAC", chinese,
                                     std::string(3000, 'd') + std::string(2000, '\x01')})
    {
        LogCapture log;
        Log::Info(given);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& written = log.Lines()[0];
        EXPECT_LE(written.size(), Log::MAX_LINE_BYTES);
        EXPECT_EQ(written.substr(0, 18), Log::Printable(given.substr(0, 18)));
        EXPECT_NE(written.find(" bytes cut)"), std::string::npos);
        EXPECT_EQ(Log::Printable(written), written);  // no character is halved
    }
    LogCapture log;
    Log::Info(std::string(Log::MAX_LINE_BYTES, 'e'));
    EXPECT_EQ(log.Lines().at(0), std::string(Log::MAX_LINE_BYTES, 'e'));
}

} // namespace
} // namespace base::test
