/*
 * Checks the upgrade data without a running game. The first test reads the shipped ladders and
 * holds them to the rules that the economy depends on, so a careless data edit fails here; the
 * second builds small ladders by hand and checks how a level is turned into a stage, a next stage
 * and a remaining price. Levels count from 0, and the highest one is the stage count minus one.
 */
#include <gtest/gtest.h>

#include "game/meta/UpgradesDatabase.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

TEST(UpgradesDatabase, ShippedLaddersKeepTheEconomyRules)
{
    const UpgradesDatabase upgrades = test::ShippedUpgrades();
    EXPECT_EQ(upgrades.holeSize.upgradeType, UpgradeType::HoleSize);
    EXPECT_EQ(upgrades.timer.upgradeType, UpgradeType::Timer);
    EXPECT_EQ(upgrades.income.upgradeType, UpgradeType::Income);
    // These minimum sizes are fatal checks because the code below indexes the first stage and
    // calls back() on the ladder.
    ASSERT_GE(upgrades.holeSize.StageCount(), 5);
    ASSERT_GE(upgrades.timer.StageCount(), 3);
    ASSERT_GE(upgrades.income.StageCount(), 3);

    const std::vector<HoleSizeUpgradeStage>& hole = upgrades.holeSize.stages;
    for (std::size_t i = 0; i < hole.size(); ++i)
    {
        // Growth during play comes at half the next price: it must never be free.
        EXPECT_GE(hole[i].price, 2) << "stage " << i;
        // The halving is integer division: a price of 2 or 3 gives 1, while a price of 1 would
        // give 0.
        EXPECT_GE(hole[i].price / 2, 1) << "stage " << i;
        // The radius must grow at each step, whereas speed, camera offset and price may stay level
        // but must not drop.
        if (i > 0)
        {
            EXPECT_GT(hole[i].holeRadius, hole[i - 1].holeRadius);
            EXPECT_GE(hole[i].maxSpeed, hole[i - 1].maxSpeed);
            EXPECT_GE(hole[i].cameraOffsetMultiplier, hole[i - 1].cameraOffsetMultiplier);
            EXPECT_GE(hole[i].price, hole[i - 1].price);
        }
    }
    EXPECT_FLOAT_EQ(hole[0].cameraOffsetMultiplier, 1.0f);
    // Starts at 1 because each stage is compared with the one before; the prices of the first
    // timer and income stages are therefore not checked.
    for (std::size_t i = 1; i < upgrades.timer.stages.size(); ++i)
    {
        EXPECT_GT(upgrades.timer.stages[i].seconds, upgrades.timer.stages[i - 1].seconds);
        EXPECT_GT(upgrades.timer.stages[i].price, 0);
    }
    for (std::size_t i = 1; i < upgrades.income.stages.size(); ++i)
    {
        EXPECT_GT(upgrades.income.stages[i].additionalIncome, upgrades.income.stages[i - 1].additionalIncome);
        EXPECT_GT(upgrades.income.stages[i].price, 0);
    }
    EXPECT_EQ(upgrades.income.stages[0].additionalIncome, 0) << "the first stage pays the bare cost";
    // The radii rise strictly, so the largest one must be that of the last stage.
    EXPECT_FLOAT_EQ(upgrades.LargestHoleRadius(), hole.back().holeRadius);
}

TEST(UpgradesDatabase, StageLookupClampsStoredLevels)
{
    UpgradeDefinition<TimerUpgradeStage> timer;
    // Seconds and price share one value per stage, which makes it easy to tell from a result which
    // stages were used.
    for (int32_t seconds : {30, 40, 50})
    {
        TimerUpgradeStage stage;
        stage.seconds = seconds;
        stage.price = seconds;
        timer.stages.push_back(stage);
    }
    EXPECT_EQ(timer.CurrentStage(1).seconds, 40);
    EXPECT_EQ(timer.CurrentStage(7).seconds, 50) << "above the ladder: the last stage";
    EXPECT_EQ(timer.CurrentStage(-3).seconds, 30) << "a damaged save gets the first stage, not the best";
    // Three stages make 0 to 2 the valid levels. GetStage gives null outside them, while
    // CurrentStage clamps.
    EXPECT_FALSE(timer.IsInRange(3));
    EXPECT_EQ(timer.GetStage(3), nullptr);
    EXPECT_EQ(timer.NextStage(0)->seconds, 40);
    EXPECT_EQ(timer.NextStage(2), nullptr);
    EXPECT_FALSE(timer.IsMaxedOut(1));
    EXPECT_TRUE(timer.IsMaxedOut(2));
    // Adds up the stages still to be bought: from level 0 that is 40 + 50 = 90, without the 30 of
    // the stage already held. At the top nothing is left.
    EXPECT_EQ(timer.TotalPrice(0), 90);
    EXPECT_EQ(timer.TotalPrice(2), 0);
    EXPECT_FLOAT_EQ(timer.CurrentStage(0).Seconds(), 30.0f);

    UpgradeDefinition<TimerUpgradeStage> single;
    single.stages.push_back(timer.stages[0]);
    EXPECT_TRUE(single.IsMaxedOut(0)) << "one stage is maxed out from the start";
    EXPECT_EQ(single.NextStage(0), nullptr);
}

} // namespace
} // namespace game
