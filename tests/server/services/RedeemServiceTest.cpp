/*
 * Redeems codes over HTTP and checks that a player's use is recorded once, even when requests are
 * repeated or race each other. In the answer redeemStatus 0 grants the goods and 1 says the code
 * was already used. A repeat soon after the first use still reads 0, so the tests tell uses apart
 * by the rows in redemptions and not by the answers.
 */
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace korvel::server::testing
{
namespace
{
using RedeemServiceTest = ServerFixture;

std::string Path(const std::string& code, const std::string& player)
{
    return "/kv/redeem/updateStatus?code=" + code + "&uuid=u-" + player + "&openId=" + player;
}

TEST_P(RedeemServiceTest, ACodeIsUsableOncePerPlayerAndARepeatSoonAfterIsAnsweredAsTheFirst)
{
    KORVEL_START_SERVER();
    auto client = server->Client();
    const auto first = Body(client.Get(Path("HOLEGROWS", "p1")));
    EXPECT_EQ(first["code"], 200);
    EXPECT_EQ(first["data"]["redeemStatus"], 0);
    EXPECT_EQ(first["data"]["goodsName"], "Money");
    EXPECT_EQ(first["data"]["goodsNum"], 500);
    // A re-sent request (the first answer was lost) keeps the grant.
    EXPECT_EQ(Body(client.Get(Path("HOLEGROWS", "p1")))["data"]["redeemStatus"], 0);
    // Eleven minutes later the code reads as used.
    server->Exec("UPDATE redemptions SET redeemed_ms = redeemed_ms - 660000 WHERE player = 'p1'");
    // The row was moved back by 660000 ms, which is eleven minutes. A used code is still an
    // ordinary answer with code 200; only redeemStatus changes to 1.
    const auto again = Body(client.Get(Path("HOLEGROWS", "p1")));
    EXPECT_EQ(again["code"], 200);
    EXPECT_EQ(again["data"]["redeemStatus"], 1);
    EXPECT_EQ(server->Rows("redemptions"), 1);
    EXPECT_EQ(Body(client.Get(Path("HOLEGROWS", "p2")))["data"]["redeemStatus"], 0);
    EXPECT_EQ(Code(client.Get(Path("NOSUCHCODE", "p1"))), 404);
    EXPECT_EQ(Status(client.Get(Path("SHORT", "p1"))), 400);
}

TEST_P(RedeemServiceTest, RacingUsesOfOnePlayerRecordOneUseAndAllKeepTheGrant)
{
    KORVEL_START_SERVER();
    std::atomic<int> firsts{0};
    std::vector<std::thread> threads;
    // The threads only count, and the checks wait until all are joined. They capture locals by
    // reference, so the joins must come before the test ends.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            auto client = server->Client();
            const auto body = Body(client.Get(Path("SINKHAVEN2027", "racer")));
            if (body["code"] == 200 && body["data"]["redeemStatus"] == 0)
                ++firsts;
        });
    for (std::thread& thread : threads)
        thread.join();
    // All eight must read as granted, while the single row below shows that only one use was
    // recorded.
    EXPECT_EQ(firsts.load(), 8);
    EXPECT_EQ(server->Rows("redemptions"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RedeemServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace korvel::server::testing
