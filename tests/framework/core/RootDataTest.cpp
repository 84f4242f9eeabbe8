#include "framework/core/http/RootData.h"

#include <gtest/gtest.h>

using KorvelFramework::RootData;

TEST(RootDataTest, ReadsTheEnvelopeAndToleratesOddMembers)
{
    const auto ok = nlohmann::json::parse(R"({"code":200,"msg":"ok","data":{"time":1700000000}})").get<RootData>();
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(ok.msg, "ok");
    EXPECT_EQ(ok.data["time"], 1700000000);

    // A server that sends the wrong types gives a non-success envelope, not an exception.
    const auto odd = nlohmann::json::parse(R"({"code":"200","msg":5})").get<RootData>();
    EXPECT_EQ(odd.code, 0);
    EXPECT_EQ(odd.msg, "");
    EXPECT_TRUE(odd.data.is_null());

    nlohmann::json written = ok;
    EXPECT_EQ(written.dump(), R"({"code":200,"data":{"time":1700000000},"msg":"ok"})");
}
