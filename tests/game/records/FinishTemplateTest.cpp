/*
 * Checks how a finish scene divides its props among its customers, down to scenes with the most
 * customers allowed.
 */
#include <gtest/gtest.h>

#include "game/records/FinishTemplate.h"

namespace game
{
namespace
{

FinishTemplate WithCustomers(std::size_t count)
{
    FinishTemplate finish;
    finish.customers.resize(count);
    return finish;
}

TEST(FinishTemplate, SharesPropsInThirdsWithTheRestToTheLast)
{
    // Everyone but the last gets a third rounded down, however many customers there are: 10 / 3 =
    // 3, so two customers get 3 and 7.
    EXPECT_EQ(WithCustomers(3).RequiredAmounts(10), (std::vector<int32_t>{3, 3, 4}));
    EXPECT_EQ(WithCustomers(3).RequiredAmounts(9), (std::vector<int32_t>{3, 3, 3}));
    EXPECT_EQ(WithCustomers(1).RequiredAmounts(10), (std::vector<int32_t>{10}));
    EXPECT_EQ(WithCustomers(2).RequiredAmounts(10), (std::vector<int32_t>{3, 7}));
    // The largest scene the loader accepts still gives no customer a negative share.
    for (int32_t props = 3; props < 200; ++props)
    {
        for (const int32_t amount : WithCustomers(FinishTemplate::MAX_CUSTOMERS).RequiredAmounts(props))
        {
            EXPECT_GE(amount, 0) << props;
        }
    }
}

} // namespace
} // namespace game
