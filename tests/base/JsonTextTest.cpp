#include <string>

#include <gtest/gtest.h>

#include "base/JsonText.h"

namespace base::test
{
namespace
{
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
    nlohmann::ordered_json value;
    std::string problem;
    EXPECT_TRUE(JsonText::Parse(Nested(JsonText::MAX_DEPTH), value, problem)) << problem;
    EXPECT_FALSE(JsonText::Parse(Nested(JsonText::MAX_DEPTH + 1), value, problem));
    EXPECT_EQ(problem, "nested deeper than 64 levels");
    EXPECT_TRUE(value.is_null());
    // A hundred thousand deep would overflow the stack of the first copy; it never becomes a value.
    nlohmann::json plain;
    EXPECT_FALSE(JsonText::Parse(std::string(100000, '[') + std::string(100000, ']'), plain, problem));
    // Brackets inside strings, escaped quotes included, are text.
    const std::string quoted = "{\"a\": \"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"}";
    EXPECT_TRUE(JsonText::Parse(quoted, value, problem)) << problem;
    EXPECT_EQ(value["a"].get<std::string>().size(), 401u);
}

TEST(JsonTextTest, ASyntaxErrorIsAProblemNotAnException)
{
    nlohmann::ordered_json value;
    std::string problem;
    for (const std::string& bad : {std::string("{\"a\": 1"), std::string(""), std::string("\xff"), std::string("[1,]")})
    {
        EXPECT_FALSE(JsonText::Parse(bad, value, problem)) << bad;
        EXPECT_EQ(problem.rfind("not valid JSON (", 0), 0u) << problem;
    }
}

} // namespace
} // namespace base::test
