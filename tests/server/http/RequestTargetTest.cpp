/*
 * Pins how a raw request target splits into a decoded path and a query map, with repeated names,
 * names without a value, broken escapes and a fragment.
 */
#include <gtest/gtest.h>

#include "server/http/RequestTarget.h"

namespace korvel::server::testing
{
namespace
{

TEST(RequestTargetTest, PathAndQueryAreDecodedAndTheFirstOfARepeatedNameWins)
{
    const RequestTarget target = RequestTarget::Parse("/mini/a%2Fb+c?code=A%2BB+C&openId=p1&openId=p2&flag&bad=%zz%4#frag");
    EXPECT_EQ(target.path, "/mini/a/b+c") << "a plus in the path stays a plus";
    EXPECT_EQ(target.query.at("code"), "A+B C");
    EXPECT_EQ(target.query.at("openId"), "p1");
    EXPECT_EQ(target.query.at("flag"), "");
    EXPECT_EQ(target.query.at("bad"), "%zz%4") << "broken escapes stay as they are";
    EXPECT_EQ(RequestTarget::Parse("/tool/time").query.size(), 0u);
    // The length 3 keeps the zero byte in the expected string; built from the bare literal it
    // would end after the newline.
    EXPECT_EQ(RequestTarget::Decode("%0A%00x", false), std::string("\n\0x", 3));
}

} // namespace
} // namespace korvel::server::testing
