/*
 * Checks the wallet: change events, persistence through the save store, saturation at the integer
 * limit and the short text of amounts. Amounts are changed and read through static calls, but they
 * live in save records, so SaveController has to be initialised before the wallet's Init binds to
 * them. The fixture repeats that order for each test, on top of the emptied save folder from its
 * base class.
 */
#include <climits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/save/SaveController.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class CurrenciesControllerTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        // The base class must run first: it points the persistent data path at this test's own
        // empty folder before the save store is opened.
        GamekitFixture::SetUp();
        SaveController::Release();
        SaveController::Init(true, false, -1.0f);
        wallet = engine::SceneObject::Create("Script Holder")->AddComponent<CurrenciesController>();
        wallet->Init();
    }
    void TearDown() override
    {
        // The store is released while its folder still exists; the base class deletes the folder
        // next.
        SaveController::Release();
        GamekitFixture::TearDown();
    }
    CurrenciesController* wallet = nullptr;
};

TEST_F(CurrenciesControllerTest, ChangesAnnounceCurrencyAndDifference)
{
    std::vector<std::pair<CurrencyType, int>> seen;
    engine::Subscription temp(CurrenciesController::GetCurrency(CurrencyType::TempMoney).OnCurrencyChanged,
                              [&](CurrencyType type, int difference)
                              { seen.emplace_back(type, difference); });
    int anyChanges = 0;
    engine::Subscription any(CurrenciesController::OnAnyCurrencyChanged(),
                             [&](CurrencyType, int) { ++anyChanges; });

    CurrenciesController::Add(CurrencyType::TempMoney, 5);
    CurrenciesController::Add(CurrencyType::TempMoney, 3);
    CurrenciesController::Subtract(CurrencyType::TempMoney, 2);
    // The balance is 5 + 3 - 2 = 6 here, so setting it to 0 announces a difference of -6.
    CurrenciesController::Set(CurrencyType::TempMoney, 0);
    CurrenciesController::Set(CurrencyType::TempMoney, 0); // no change, no event
    CurrenciesController::Add(CurrencyType::Gems, 3);      // another currency's event

    const std::vector<std::pair<CurrencyType, int>> expected = {{CurrencyType::TempMoney, 5},
                                                                {CurrencyType::TempMoney, 3},
                                                                {CurrencyType::TempMoney, -2},
                                                                {CurrencyType::TempMoney, -6}};
    EXPECT_EQ(seen, expected);
    // Four TempMoney changes and one Gems change; the repeated Set to 0 adds nothing.
    EXPECT_EQ(anyChanges, 5);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 3);
}

TEST_F(CurrenciesControllerTest, AmountsArePersistedThroughTheSaveStore)
{
    CurrenciesController::Set(CurrencyType::Money, 120);
    CurrenciesController::Add(CurrencyType::Gems, 9);
    SaveController::Save();

    SaveController::Release();
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 0); // let go of the released records
    SaveController::Init(true, false, -1.0f);
    // Reopening the store is not enough: the wallet has to be initialised again to pick up the
    // newly loaded records.
    wallet->Init();
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), 120);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Gems), 9);
    EXPECT_TRUE(CurrenciesController::HasAmount(CurrencyType::Money, 120));
    EXPECT_FALSE(CurrenciesController::HasAmount(CurrencyType::Money, 121));
}

TEST_F(CurrenciesControllerTest, AddingSaturatesInsteadOfWrapping)
{
    CurrenciesController::Set(CurrencyType::Money, INT_MAX - 1);
    CurrenciesController::Add(CurrencyType::Money, 10);
    // INT_MAX - 1 + 10 does not fit an int, and signed overflow is undefined in C++, so the sum
    // must stop at INT_MAX.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Money), INT_MAX);
}

TEST(CurrencyFormatTest, CountersShowShortAmounts)
{
    // Amounts are cut to one decimal, not rounded: 1999 gives 1.9K, and 999999 stays 999.9K
    // instead of becoming 1000K. A zero decimal is dropped, as in 1K. INT_MIN is included because
    // its magnitude, 2147483648, does not fit an int, so plain negation would overflow.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},           {999, "999"},       {1000, "1K"},    {1500, "1.5K"},       {1999, "1.9K"},
        {25300, "25.3K"},   {999999, "999.9K"}, {2000000, "2M"}, {1250000000, "1.2B"}, {-1500, "-1.5K"},
        {INT_MIN, "-2.1B"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(CurrenciesController::FormatAmount(amount), text) << amount;
}

} // namespace
} // namespace gamekit
