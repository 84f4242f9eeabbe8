/*
 * Logs strings with control bytes, broken UTF-8 and plain text, and checks that just the
 * unprintable or malformed bytes are written as \xNN.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine::test
{
namespace
{
TEST(LogTest, BytesThatAreNotTextAreWrittenEscaped)
{
    const struct
    {
        // A std::string can carry the zero byte, given its length of 10.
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
    // C0 AF is an overlong form of a slash and ED A0 80 encodes the surrogate U+D800. UTF-8
    // forbids both.
    for (const auto& item : cases)
    {
        LogCapture log;
        Log::Error(item.given);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], item.written);
    }
}

} // namespace
} // namespace engine::test
