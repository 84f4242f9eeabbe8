/*
 * Checks the ground around the moving hole: four quadrant pieces forming a square with a round
 * opening, four fixed strips outside it, and the wall inside the hole. Tests place the hole, set
 * its radius, build the ground, and then read vertices or cast rays at the colliders. The
 * quadrants are rebuilt as frames run, so a test that moves or resizes the hole runs a frame
 * before it looks. The radius is set through a static call, so tests that depend on it set it
 * before building.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/ground/GroundMeshBehavior.h"
#include "game/ground/VoidMeshBehavior.h"
#include "tests/game/hole/HoleFixture.h"

namespace game
{
namespace
{

constexpr float EPSILON = 1e-5f;
constexpr std::uint32_t GROUND_MASK = 1u << GroundMeshBehavior::GROUND_LAYER;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, EPSILON) << what;
    EXPECT_NEAR(actual.y, expected.y, EPSILON) << what;
    EXPECT_NEAR(actual.z, expected.z, EPSILON) << what;
}

class GroundBehaviorTest : public testing::HoleFixture
{
protected:
    // Straight down onto the ground layer from above the point (x, z).
    bool GroundBelow(float x, float z)
    {
        engine::RaycastHit hit;
        // The ray runs from y = 5 to y = -15, past the colliders' lower surface at -10. The height
        // limit keeps a hit down there, or on the side of the opening, from counting as ground.
        return physics->Raycast(glm::vec3(x, 5.0f, z), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f, GROUND_MASK,
                                hit) &&
               hit.point.y > -0.01f;
    }
};

// Level bounds ±10 make the inner square's half side 15.
TEST_F(GroundBehaviorTest, TheTopLeftPieceRoundAHoleAtTheOriginReachesItsMeshesAndCollider)
{
    // Position and radius come before BuildGround because the vertices are read below with no
    // frame run in between.
    PlaceHole(glm::vec3(0.0f));
    PlayerBehavior::SetRadius(1.0f);
    GroundBehavior& ground = BuildGround(5);
    EXPECT_EQ(ground.halfSize, glm::vec2(15.0f, 15.0f));
    EXPECT_EQ(ground.holeResolution, 5);

    const GroundMeshBehavior& piece = *ground.topLeftGround;
    const std::vector<glm::vec3>& v = piece.GetMesh()->GetVertices();
    // Three outer points and six on the arc: resolution 5 cuts the quarter circle into steps of 90
    // / 5 = 18 degrees.
    ASSERT_EQ(v.size(), 9u);
    ExpectNear(v[0], {-15.0f, 0.0f, 0.0f}, "vertex 0");
    ExpectNear(v[1], {-15.0f, 0.0f, 15.0f}, "the square's corner");
    ExpectNear(v[2], {0.0f, 0.0f, 15.0f}, "vertex 2");
    ExpectNear(v[3], {-1.0f, 0.0f, 0.0f}, "arc start");
    // The arc turns from left to forward. For k = 1 the point is about (-0.951, 0, 0.309).
    for (int k = 1; k <= 4; ++k)
    {
        const float angle = glm::radians(18.0f * static_cast<float>(k));
        ExpectNear(v[static_cast<std::size_t>(3 + k)], {-std::cos(angle), 0.0f, std::sin(angle)},
                   "arc point turned " + std::to_string(18 * k) + " degrees from left");
    }
    ExpectNear(v[8], {0.0f, 0.0f, 1.0f}, "arc end");
    // An outline of 9 points splits into 9 - 2 = 7 triangles.
    EXPECT_EQ(piece.GetMesh()->GetTriangles().size(), 7u * 3u);

    // The collider: the surface and its copy 10 lower, both surfaces' triangles and a side wall per edge
    // of the outline but the two that cross the piece.
    const engine::Mesh& collider = *piece.GetColliderMesh();
    ASSERT_EQ(collider.GetVertices().size(), 18u);
    ExpectNear(collider.GetVertices()[9], {-15.0f, -10.0f, 0.0f}, "lower copy of vertex 0");
    // 7 on top, 7 below and two for each of the 9 - 2 = 7 walls make 28 triangles, or 84 indices.
    EXPECT_EQ(collider.GetTriangles().size(), (7u + 7u + 2u * 7u) * 3u);

    // The pieces draw and collide with the meshes they build, on the ground layer.
    EXPECT_EQ(piece.GetSceneObject().GetLayer(), GroundMeshBehavior::GROUND_LAYER);
    EXPECT_EQ(piece.GetMeshFilter()->GetSharedMesh(), piece.GetMesh());
    EXPECT_EQ(piece.GetMeshCollider()->GetSharedMesh(), piece.GetColliderMesh());
    EXPECT_FALSE(piece.GetMeshCollider()->IsConvex());
    EXPECT_EQ(piece.GetMeshRenderer()->GetSharedMaterial(), ground.GetGroundMaterial());
    // The quadrants change with the hole and are marked for it; the strips keep their shape and
    // are not.
    EXPECT_TRUE(piece.GetMesh()->IsFrequentlyUpdated());
    EXPECT_FALSE(ground.topGround->GetMesh()->IsFrequentlyUpdated());
}

TEST_F(GroundBehaviorTest, TheOuterStripsFrameTheSquareAndAreBuiltOnce)
{
    GroundBehavior& ground = BuildGround(5);
    const std::vector<glm::vec3>& top = ground.topGround->GetMesh()->GetVertices();
    ASSERT_EQ(top.size(), 4u);
    // The strips reach 100 beyond the square, to 15 + 100 = 115. The top one is only as wide as
    // the square, while the left one runs from -115 to 115 and so fills the corners too.
    EXPECT_EQ(top[0], glm::vec3(-15.0f, 0.0f, 15.0f));
    EXPECT_EQ(top[2], glm::vec3(15.0f, 0.0f, 115.0f));
    const std::vector<glm::vec3>& left = ground.leftGround->GetMesh()->GetVertices();
    EXPECT_EQ(left[0], glm::vec3(-115.0f, 0.0f, -115.0f));
    EXPECT_EQ(left[2], glm::vec3(-15.0f, 0.0f, 115.0f));

    // The version tells whether a mesh was written again. This test never moves the hole, yet the
    // quadrant's version has to rise: the rebuild does not wait for a movement.
    const std::uint64_t stripVersion = ground.topGround->GetMesh()->GetVersion();
    const std::uint64_t quadrantVersion = ground.bottomRightGround->GetMesh()->GetVersion();
    RunFrames(3);
    EXPECT_EQ(ground.topGround->GetMesh()->GetVersion(), stripVersion);
    EXPECT_GT(ground.bottomRightGround->GetMesh()->GetVersion(), quadrantVersion);
}

TEST_F(GroundBehaviorTest, AResolutionBelowFourIsRaisedForTheGroundButNotForTheWall)
{
    GroundBehavior& ground = BuildGround(3);
    EXPECT_EQ(ground.holeResolution, 4);
    // Three outer points plus 4 + 1 on the arc.
    EXPECT_EQ(ground.topRightGround->GetMesh()->GetVertices().size(), 8u);
    // The wall keeps the 3 it was given: 3 steps in each of 4 quarters make 12 points, and two
    // vertices per point make 24.
    EXPECT_EQ(ground.voidMesh->PointsCount(), 12);
    EXPECT_EQ(ground.voidMesh->GetMesh()->GetVertices().size(), 24u);
}

TEST_F(GroundBehaviorTest, ARadiusOfZeroClosesTheOpening)
{
    PlaceHole(glm::vec3(2.0f, 0.0f, -3.0f));
    PlayerBehavior::SetRadius(0.0f);
    GroundBehavior& ground = BuildGround(5);
    for (GroundMeshBehavior* piece :
         {ground.topLeftGround, ground.topRightGround, ground.bottomRightGround, ground.bottomLeftGround})
    {
        const std::vector<glm::vec3>& v = piece->GetMesh()->GetVertices();
        // Vertices 0 to 2 are the outer ones. From 3 on they belong to the arc, which without a
        // radius shrinks to the hole's centre, so all four pieces meet there.
        for (std::size_t i = 3; i < v.size(); ++i)
        {
            EXPECT_EQ(v[i], glm::vec3(2.0f, 0.0f, -3.0f));
        }
    }
}

TEST_F(GroundBehaviorTest, TheOpeningAndItsColliderFollowTheHoleInTheSameFrame)
{
    EnablePhysics();
    PlaceHole(glm::vec3(0.0f));
    PlayerBehavior::SetRadius(1.5f);
    GroundBehavior& ground = BuildGround(5);
    RunFrames(1);
    EXPECT_FALSE(GroundBelow(0.0f, 0.0f));
    EXPECT_TRUE(GroundBelow(6.0f, 4.0f));
    // Only 0.1 beyond the radius of 1.5, so the opening must not be cut too wide.
    EXPECT_TRUE(GroundBelow(1.6f, 0.0f));

    // The hole moves (as it does in its update); after that frame the ground is open at the new place
    // and closed at the old one, for rays as for the drawn surface.
    PlaceHole(glm::vec3(6.0f, 0.0f, 4.0f));
    RunFrames(1);
    EXPECT_TRUE(GroundBelow(0.0f, 0.0f));
    EXPECT_FALSE(GroundBelow(6.0f, 4.0f));
    // 4 + 1.5 = 5.5. This piece's arc starts straight forward, where the top left one's ends.
    ExpectNear(ground.topRightGround->GetMesh()->GetVertices()[3], {6.0f, 0.0f, 5.5f}, "arc start, forward");

    // A bigger radius opens more ground.
    EXPECT_TRUE(GroundBelow(7.8f, 4.0f));
    PlayerBehavior::SetRadius(2.0f);
    RunFrames(1);
    EXPECT_FALSE(GroundBelow(7.8f, 4.0f));
}

TEST_F(GroundBehaviorTest, DestroyingTheGroundDestroysItsNineObjects)
{
    GroundBehavior& ground = BuildGround(5);
    RunFrames(1);
    // Each name is found once while the ground exists, so a null after the destruction cannot come
    // from a wrong name.
    for (const char* name : GroundBehavior::PIECE_NAMES)
    {
        EXPECT_NE(engine::SceneObject::Find(name), nullptr) << name;
    }
    ASSERT_NE(engine::SceneObject::Find(GroundBehavior::VOID_NAME), nullptr);
    engine::SceneObject::Destroy(&ground.GetSceneObject());
    RunFrames(1);
    for (const char* name : GroundBehavior::PIECE_NAMES)
    {
        EXPECT_EQ(engine::SceneObject::Find(name), nullptr) << name;
    }
    EXPECT_EQ(engine::SceneObject::Find(GroundBehavior::VOID_NAME), nullptr);
    // The static pointer has to be cleared with the object, or it would point at a destroyed wall.
    EXPECT_EQ(VoidMeshBehavior::instance, nullptr);
}

} // namespace
} // namespace game
