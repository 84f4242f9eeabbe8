/*
 * Checks the geometry of the hole's wall without a scene: a closed ring of quads, built from a
 * resolution and a radius. Init makes four points per resolution step, each with a top and a
 * bottom vertex, and OnRadiusChanged moves them without changing their number. The triangle order
 * matters as much as the positions, since it decides which side of the wall faces the viewer.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "game/ground/VoidMesh.h"

namespace game
{
namespace
{

TEST(VoidMesh, TwentySidedWallOfRadiusTwo)
{
    VoidMesh wall;
    wall.Init(5, 2.0f);
    EXPECT_EQ(wall.PointsCount(), 20);
    const std::vector<glm::vec3>& v = wall.Vertices();
    ASSERT_EQ(v.size(), 40u);
    // Resolution 5 gives 20 points, so 40 vertices; 20 quads of two triangles each give 40
    // triangles, or 120 indices.
    ASSERT_EQ(wall.Triangles().size(), 3u * 40u);
    EXPECT_EQ(v[0], glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(v[1], glm::vec3(0.0f, -10.0f, 2.0f));
    EXPECT_NEAR(v[10].x, 2.0f, 1e-5f);
    EXPECT_NEAR(v[10].y, 0.0f, 1e-5f);
    EXPECT_NEAR(v[10].z, 0.0f, 1e-5f);
    for (std::size_t i = 0; i < 20; ++i)
    {
        // Top and bottom rings are interleaved and share x and z.
        EXPECT_EQ(v[2 * i + 1], v[2 * i] - glm::vec3(0.0f, VoidMesh::DEPTH, 0.0f));
        EXPECT_NEAR(glm::length(v[2 * i]), 2.0f, 1e-5f);
        EXPECT_EQ(wall.RefPoints()[i], v[2 * i]);
    }
    // Clockwise seen from above: the second point lies towards +x.
    EXPECT_GT(v[2].x, 0.0f);
}

TEST(VoidMesh, EachQuadJoinsAPointToTheOneBefore)
{
    VoidMesh wall;
    wall.Init(5, 1.0f);
    const std::vector<uint32_t>& t = wall.Triangles();
    EXPECT_EQ(std::vector<uint32_t>(t.begin(), t.begin() + 6), (std::vector<uint32_t>{1, 0, 3, 3, 0, 2}));
    // The last quad closes the ring: it joins point 19 (vertices 38 and 39) back to point 0
    // (vertices 0 and 1).
    EXPECT_EQ(std::vector<uint32_t>(t.end() - 6, t.end()), (std::vector<uint32_t>{39, 38, 1, 1, 38, 0}));
    // Every wall quad uses two neighbouring points, top and bottom.
    for (std::size_t i = 0; i < t.size(); i += 6)
    {
        std::vector<uint32_t> quad(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(i) + 6);
        std::sort(quad.begin(), quad.end());
        quad.erase(std::unique(quad.begin(), quad.end()), quad.end());
        // Six indices must come down to four different vertices; fewer would mean a collapsed
        // triangle.
        ASSERT_EQ(quad.size(), 4u);
    }
}

TEST(VoidMesh, RadiusChangeKeepsThePointCount)
{
    VoidMesh wall;
    wall.Init(3, 1.0f);
    EXPECT_EQ(wall.PointsCount(), 12);
    wall.OnRadiusChanged(3.5f);
    EXPECT_EQ(wall.Vertices().size(), 24u);
    EXPECT_EQ(wall.Vertices()[0], glm::vec3(0.0f, 0.0f, 3.5f));
}

TEST(VoidMesh, ResolutionBelowOneStillBuildsAClosedWall)
{
    VoidMesh wall;
    wall.Init(0, 1.0f);
    // Four points per step would give none at resolution 0, so the resolution is held to at least
    // one step.
    EXPECT_EQ(wall.PointsCount(), 4);
    for (const uint32_t index : wall.Triangles())
    {
        EXPECT_LT(index, wall.Vertices().size());
    }
}

} // namespace
} // namespace game
