#include <string>

#include <gtest/gtest.h>

#include "server/http/Input.h"

namespace korvel::server
{
namespace
{
TEST(InputTest, ABodyNestedTooDeepIsRefusedLikeOneThatIsNotJson)
{
    // A hundred thousand brackets from a client: refused before a value is built, which the handler
    // would copy or print recursively.
    const std::string deep = "{\"openId\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const base::Result<nlohmann::ordered_json> refused = Input::Object(deep);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.error, "body is not JSON");
    const base::Result<nlohmann::ordered_json> read = Input::Object("{\"openId\": [[[\"a\"]]]}");
    EXPECT_TRUE(read.Ok()) << read.error;
}

} // namespace
} // namespace korvel::server
