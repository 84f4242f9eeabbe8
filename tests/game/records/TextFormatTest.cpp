/*
 * Runs one table of formats through the placeholder filler with the same two arguments, then
 * checks upper-casing on mixed text. Anything that is not a usable placeholder must come out
 * unchanged rather than fail or vanish.
 */
#include <gtest/gtest.h>

#include "game/records/TextFormat.h"

namespace game
{
namespace
{
TEST(TextFormat, FillsPlaceholdersAndKeepsStrayBracesAsWritten)
{
    struct Case
    {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"{0} LVL. {1}", "SIZE LVL. 1"},
        {"{0} 等级. {1}", "SIZE 等级. 1"},
        {"{1}/{0}/{1}", "1/SIZE/1"},
        {"{{0}} is {0}", "{0} is SIZE"},
        {"{0} {", "SIZE {"},     // unclosed
        {"} {0}", "} SIZE"},     // a stray closing brace
        {"{2} {0}", "{2} SIZE"}, // a number beyond the arguments
        {"{0", "{0"},
        {"{}", "{}"},
        {"{x}", "{x}"},
        {"{0000001}", "{0000001}"},
        {"", ""},
    };
    const std::string name = TextFormat::UpperCase("Size");
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextFormat::Format(c.format, {name, "1"}), c.expected) << c.format;
    }
    // Only the Latin letters change; digits and the multi-byte Chinese characters pass through.
    EXPECT_EQ(TextFormat::UpperCase("income 2x 收入"), "INCOME 2X 收入");
}
} // namespace
} // namespace game
