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

TEST_F(LevelDatabaseTest, ShipsTwelveLevelsOfRisingSize)
{
    const std::vector<Level>& levels = database->levels;
    ASSERT_GE(levels.size(), 12u);
    EXPECT_GE(database->props.size(), 20u);
    EXPECT_LE(levels.front().props.size(), 40u);
    EXPECT_GE(levels.back().props.size(), 380u);
    for (std::size_t i = 1; i < levels.size(); ++i)
    {
        EXPECT_GT(levels[i].props.size(), levels[i - 1].props.size()) << "level " << i;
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
