#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/LevelDatabase.h"
#include "game/meta/HoleSizeUpgradeStage.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

class LevelDatabaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { database = new LevelDatabase(test::ShippedLevels()); }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    static LevelDatabase* database;
};

LevelDatabase* LevelDatabaseTest::database = nullptr;

TEST_F(LevelDatabaseTest, ShipsSixtyLevelsOnACurveWithABossEveryTenth)
{
    const std::vector<Level>& levels = database->levels;
    ASSERT_EQ(levels.size(), 60u);
    EXPECT_GE(database->props.size(), 20u);
    EXPECT_LE(levels.front().props.size(), 40u);
    // The first twelve rise all the way; after them each decade ramps again, above the one before.
    for (std::size_t i = 1; i < 12; ++i)
        EXPECT_GT(levels[i].props.size(), levels[i - 1].props.size()) << "level " << i + 1;
    // (A boss clears room round itself, so its level counts fewer.)
    for (std::size_t i = 13; i < levels.size(); ++i)
    {
        if ((i + 1) % 10 == 0)
            continue;
        if ((i + 1) % 10 != 1)
            EXPECT_GT(levels[i].props.size(), levels[i - 1].props.size()) << "level " << i + 1;
        if (i >= 22)
            EXPECT_GT(levels[i].props.size(), levels[i - 10].props.size()) << "level " << i + 1;
    }
    // Levels 10, 20, ... 60 each end with one prop larger than any before it, worth a fifth of the level.
    float largestBefore = 0.0f;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        float largest = 0.0f;
        const PropPlacement* biggest = nullptr;
        for (const PropPlacement& placement : levels[i].props)
        {
            const float need = database->GetProp(placement.propId).propTemplate.RequiredHoleRadius();
            if (need > largest)
            {
                largest = need;
                biggest = &placement;
            }
        }
        ASSERT_NE(biggest, nullptr);
        if ((i + 1) % 10 == 0)
        {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            EXPECT_GT(largest, largestBefore) << "the boss is no larger than a prop before it";
            int others = 0;
            int count = 0;
            for (const PropPlacement& placement : levels[i].props)
            {
                count += placement.propId == biggest->propId ? 1 : 0;
                if (&placement != biggest)
                    others += database->GetProp(placement.propId).cost;
            }
            EXPECT_EQ(count, 1) << "a boss stands once";
            const int boss = database->GetProp(biggest->propId).cost;
            EXPECT_NEAR(static_cast<double>(boss) / (boss + others), 0.2, 0.002);
        }
        largestBefore = std::max(largestBefore, largest);
    }
}

TEST_F(LevelDatabaseTest, LevelNumbersWrapAround)
{
    const int32_t count = static_cast<int32_t>(database->levels.size());
    EXPECT_EQ(&database->GetLevel(0), &database->levels[0]);
    EXPECT_EQ(&database->GetLevel(count), &database->levels[0]);
    EXPECT_EQ(&database->GetLevel(count + 1), &database->levels[1]);
    EXPECT_EQ(&database->GetLevel(3 * count + 2), &database->levels[2]);
    // A damaged save must not index before the list.
    EXPECT_EQ(&database->GetLevel(-1), &database->levels[static_cast<std::size_t>(count - 1)]);
    EXPECT_EQ(database->LevelIndex(INT32_MIN), static_cast<std::size_t>(((INT32_MIN % count) + count) % count));
}

// The ground is sized once, from whichever level a run starts on; the hole must be able to reach every
// corner of every later level, at every stage radius and at the finish's radius, without leaving it.
TEST_F(LevelDatabaseTest, EveryLevelFitsTheGroundOfEveryOther)
{
    std::vector<float> radii{2.0f};
    for (const HoleSizeUpgradeStage& stage : test::ShippedUpgrades().holeSize.stages)
    {
        radii.push_back(stage.holeRadius);
    }
    for (std::size_t first = 0; first < database->levels.size(); ++first)
    {
        const float halfSize = database->levels[first].Bounds().GroundHalfSize();
        for (std::size_t played = 0; played < database->levels.size(); ++played)
        {
            const LevelBounds bounds = database->levels[played].Bounds();
            for (const float radius : radii)
            {
                EXPECT_TRUE(bounds.HoleStaysInside(halfSize, radius))
                    << "level " << played << " on the ground of level " << first << ", radius " << radius;
            }
        }
    }
}

// The game's own check at start-up, on the shipped data and on a tiny level: props only at x = ±0.3
// make a ground square of half side 0.45, an opening nothing falls through.
TEST_F(LevelDatabaseTest, TheGameRefusesALevelWhoseGroundTheHoleCannotOpen)
{
    std::vector<float> radii{2.0f};
    for (const HoleSizeUpgradeStage& stage : test::ShippedUpgrades().holeSize.stages)
        radii.push_back(stage.holeRadius);
    EXPECT_EQ(database->CheckHoleReach(radii, {}), "");

    LevelDatabase tiny = *database;
    Level level = tiny.levels[0];
    level.props = {PropPlacement(0, glm::vec3(-0.3f, 0.0f, 0.0f), glm::vec3(0.0f)),
                   PropPlacement(0, glm::vec3(0.3f, 0.0f, 0.0f), glm::vec3(0.0f))};
    tiny.levels = {tiny.levels[0], level};
    const std::string error = tiny.CheckHoleReach(radii, {"Levels/Level_00", "Levels/Tiny"});
    EXPECT_NE(error.find("Levels/Tiny"), std::string::npos) << error;
    EXPECT_NE(error.find("beyond the ground"), std::string::npos) << error;
    // The tiny level also leaves no room round a small hole on its own ground.
    tiny.levels = {level};
    EXPECT_NE(tiny.CheckHoleReach({0.5f}, {"Levels/Tiny"}), "");
}

TEST_F(LevelDatabaseTest, EachLevelHasItsOwnGroundColoursAndAFinishForThreeCustomers)
{
    for (std::size_t i = 0; i < database->levels.size(); ++i)
    {
        const Level& level = database->levels[i];
        EXPECT_NE(level.groundMainColor, level.groundAdditionalColor) << "level " << i;
        EXPECT_EQ(level.finishTemplate.customers.size(), 3u) << "level " << i;
        for (const int32_t amount : level.finishTemplate.RequiredAmounts(static_cast<int32_t>(level.props.size())))
        {
            EXPECT_GE(amount, 1) << "level " << i;
        }
    }
}

TEST_F(LevelDatabaseTest, MaxPriceCountsBaseCosts)
{
    Level level = database->levels[0];
    level.props = {PropPlacement(0, glm::vec3(0.0f), glm::vec3(0.0f)), PropPlacement(1, glm::vec3(1.0f), glm::vec3(0.0f)),
                   PropPlacement(0, glm::vec3(2.0f), glm::vec3(0.0f))};
    EXPECT_EQ(database->MaxPrice(level), 2 * database->GetProp(0).cost + database->GetProp(1).cost);
}

} // namespace
} // namespace game
