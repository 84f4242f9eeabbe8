#include <string>

#include <gtest/gtest.h>

#include "server/http/Input.h"

namespace korvel::server
{
namespace
{
TEST(InputTest, ABodyNestedTooDeepIsRefusedLikeOneThatIsNotJson)
{
    std::string error;
    // A hundred thousand brackets from a client: refused before a value is built, which the handler
    // would copy or print recursively.
    const std::string deep = "{\"openId\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(Input::Object(deep, error).has_value());
    EXPECT_EQ(error, "body is not JSON");
    error.clear();
    EXPECT_TRUE(Input::Object("{\"openId\": [[[\"a\"]]]}", error).has_value()) << error;
}

} // namespace
} // namespace korvel::server
