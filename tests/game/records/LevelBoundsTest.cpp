/*
 * Checks the level rectangle derived from prop placements and what follows from it: centre, size,
 * spawn point and whether a hole of a given radius stays within a square ground. Each test builds
 * its bounds afresh from a few points.
 */
#include <gtest/gtest.h>

#include "game/records/LevelBounds.h"

namespace game
{
namespace
{

// A point is (x, z): its second coordinate lands on the world's z axis, which the bounds call Y.
// The height of 0.4 is the same for all.
std::vector<PropPlacement> Placements(std::initializer_list<glm::vec2> points)
{
    std::vector<PropPlacement> placements;
    for (const glm::vec2& point : points)
    {
        placements.emplace_back(0, glm::vec3(point.x, 0.4f, point.y), glm::vec3(0.0f));
    }
    return placements;
}

TEST(LevelBounds, DerivesRectangleCentreSizeAndSpawnFromPlacements)
{
    const LevelBounds bounds = LevelBounds::FromPlacements(Placements({{-4, 2}, {6, -3}, {1, 9}}));
    EXPECT_FLOAT_EQ(bounds.minX, -4.0f);
    EXPECT_FLOAT_EQ(bounds.maxX, 6.0f);
    EXPECT_FLOAT_EQ(bounds.minY, -3.0f);
    EXPECT_FLOAT_EQ(bounds.maxY, 9.0f);
    EXPECT_EQ(bounds.Center(), glm::vec2(1.0f, 3.0f));
    EXPECT_EQ(bounds.Size(), glm::vec2(10.0f, 12.0f));
    EXPECT_FLOAT_EQ(bounds.MaxAbsCoord(), 9.0f);
    EXPECT_FLOAT_EQ(bounds.GroundHalfSize(), 13.5f);
    // On x = 0, 3 plus one radius in front of the nearest placement.
    EXPECT_EQ(bounds.SpawnPosition(1.5f), glm::vec3(0.0f, 0.0f, -7.5f));
}

TEST(LevelBounds, SpawnMovesBackByTheRadiusGrowth)
{
    const LevelBounds bounds = LevelBounds::FromPlacements(Placements({{-2, 1}, {2, 5}}));
    // The spawn z is minY - radius - 3: 1 - 1 - 3 = -3 against 1 - 2.25 - 3 = -4.25.
    EXPECT_FLOAT_EQ(bounds.SpawnPosition(1.0f).z - bounds.SpawnPosition(2.25f).z, 1.25f);
}

TEST(LevelBounds, MaxAbsCoordTakesNegativeSides)
{
    EXPECT_FLOAT_EQ(LevelBounds::FromPlacements(Placements({{-12, -1}, {3, 2}})).MaxAbsCoord(), 12.0f);
    EXPECT_FLOAT_EQ(LevelBounds::FromPlacements(Placements({{1, -20}, {3, 2}})).MaxAbsCoord(), 20.0f);
}

TEST(LevelBounds, HoleStaysInsideUpToTheSquaresEdge)
{
    // x reaches 8; z runs from the spawn point at -2 - r - 3 up to 6.
    const LevelBounds bounds = LevelBounds::FromPlacements(Placements({{-8, -2}, {8, 6}}));
    // Touching the edge counts as inside: both axes reach exactly 9 here.
    EXPECT_TRUE(bounds.HoleStaysInside(9.0f, 1.0f));  // x: 8 + 1, z: |-6| + 1
    EXPECT_FALSE(bounds.HoleStaysInside(8.9f, 1.0f));
    // At radius 2 the x side decides, as z reaches only |-7| + 2 = 9.
    EXPECT_FALSE(bounds.HoleStaysInside(9.0f, 2.0f)); // x: 8 + 2 = 10
    EXPECT_TRUE(bounds.HoleStaysInside(10.0f, 2.0f));
    // The spawn point decides when the near edge is far.
    const LevelBounds deep = LevelBounds::FromPlacements(Placements({{-1, -10}, {1, 1}}));
    EXPECT_FALSE(deep.HoleStaysInside(14.9f, 1.0f));  // |-14| + 1 = 15
    EXPECT_TRUE(deep.HoleStaysInside(15.0f, 1.0f));
}

} // namespace
} // namespace game
