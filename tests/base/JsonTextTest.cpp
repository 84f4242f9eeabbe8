/*
 * Checks that bad or too deeply nested JSON comes back as a worded problem instead of an exception
 * or a value. Nested builds text of an exact depth, which lets the limit be tried on both sides.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/JsonText.h"

namespace base::test
{
namespace
{
// Even levels are objects and odd ones arrays, so both kinds count towards the depth; depth 2
// gives {"k":[1]}. The closing loop runs backwards to match.
std::string Nested(int depth, const std::string& inner = "1")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += i % 2 ? "[" : "{\"k\":";
    text += inner;
    for (int i = depth - 1; i >= 0; --i)
        text += i % 2 ? "]" : "}";
    return text;
}

TEST(JsonTextTest, NestingIsBoundedBeforeAValueIsBuilt)
{
    const Result<nlohmann::ordered_json> deepest = JsonText::Parse(Nested(JsonText::MAX_DEPTH));
    EXPECT_TRUE(deepest.Ok()) << deepest.error;
    const Result<nlohmann::ordered_json> deeper = JsonText::Parse(Nested(JsonText::MAX_DEPTH + 1));
    EXPECT_FALSE(deeper.Ok());
    EXPECT_EQ(deeper.error, "nested deeper than 64 levels");
    EXPECT_FALSE(deeper.value.has_value());
    // A hundred thousand deep would overflow the stack of the first copy; it never becomes a value.
    EXPECT_FALSE(JsonText::Parse<nlohmann::json>(std::string(100000, '[') + std::string(100000, ']')).Ok());
    // Brackets inside strings, escaped quotes included, are text.
    const std::string quoted = "{\"a\": \"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"}";
    const Result<nlohmann::ordered_json> value = JsonText::Parse(quoted);
    ASSERT_TRUE(value.Ok()) << value.error;
    // 200 brackets, one quote and 200 braces; the backslash is gone after parsing. Taking the
    // escaped quote for the end of the string would make the braces count as nesting.
    EXPECT_EQ((*value.value)["a"].get<std::string>().size(), 401u);
}

TEST(JsonTextTest, ASyntaxErrorIsAProblemNotAnException)
{
    // An unclosed object, empty text, a byte that cannot occur in UTF-8, and a trailing comma.
    for (const std::string& bad : {std::string("{\"a\": 1"), std::string(""), std::string("\xff"), std::string("[1,]")})
    {
        const Result<nlohmann::ordered_json> refused = JsonText::Parse(bad);
        EXPECT_FALSE(refused.Ok()) << bad;
        EXPECT_EQ(refused.error.rfind("not valid JSON (", 0), 0u) << refused.error;
    }
}

} // namespace
} // namespace base::test
