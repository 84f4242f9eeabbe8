/*
 * Checks the component that puts the hole's wall into the scene: it builds the mesh, follows the
 * hole, closes the lower end with a floor and passes the skin's gradient to the material. The
 * radius and the gradient are set through static calls, so they reach a wall without a reference
 * to it, and a gradient may even come before the wall. The tests change that shared state or move
 * the hole, then read the mesh, transforms and material back.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/ground/VoidMeshBehavior.h"
#include "tests/game/hole/HoleFixture.h"

namespace game
{
namespace
{

class VoidMeshBehaviorTest : public testing::HoleFixture
{
protected:
    // Adds the component to a new object and then calls Init, which takes the resolution and the
    // material. With no material given the wall still ends up with one that uses the HoleWall
    // shader, as the first test checks.
    VoidMeshBehavior& MakeWall(int holeResolution, std::shared_ptr<engine::Material> material = nullptr)
    {
        VoidMeshBehavior* wall = engine::SceneObject::Create("Void")->AddComponent<VoidMeshBehavior>();
        wall->Init(holeResolution, std::move(material));
        return *wall;
    }
};

TEST_F(VoidMeshBehaviorTest, TwentySidesOfRadiusTwoMakeFortyVerticesAndTriangles)
{
    // Set before the wall is made, so Init has to pick up the current radius by itself.
    PlayerBehavior::SetRadius(2.0f);
    VoidMeshBehavior& wall = MakeWall(5);
    const engine::Mesh& mesh = *wall.GetMesh();
    ASSERT_EQ(mesh.GetVertices().size(), 40u);
    EXPECT_EQ(mesh.GetTriangles().size(), 40u * 3u);
    EXPECT_EQ(mesh.GetVertices()[0], glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(mesh.GetVertices()[1], glm::vec3(0.0f, -10.0f, 2.0f));
    // Vertices come in top and bottom pairs, so vertex 10 is the top of point 5. Five of twenty
    // steps are a quarter turn, from +z to +x.
    EXPECT_NEAR(glm::distance(mesh.GetVertices()[10], glm::vec3(2.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_TRUE(mesh.IsFrequentlyUpdated());

    // Drawn on the wall layer with the mesh it builds, colliding with nothing.
    const engine::SceneObject& object = wall.GetSceneObject();
    EXPECT_EQ(object.GetLayer(), VoidMeshBehavior::WALL_LAYER);
    EXPECT_EQ(object.GetComponent<engine::MeshFilter>()->GetSharedMesh(), wall.GetMesh());
    EXPECT_EQ(object.GetComponentInChildren<engine::Collider>(true), nullptr);
    ASSERT_NE(wall.GetMeshRenderer()->GetSharedMaterial(), nullptr);
    EXPECT_EQ(wall.GetMeshRenderer()->GetSharedMaterial()->GetShader()->GetName(), "HoleWall");
}

TEST_F(VoidMeshBehaviorTest, FollowsTheHolesRadiusAndPosition)
{
    VoidMeshBehavior& wall = MakeWall(5);
    PlayerBehavior::SetRadius(3.0f);
    // No frame has run since SetRadius: the mesh is rebuilt within the call, while the position
    // below is read after a frame.
    EXPECT_EQ(wall.GetMesh()->GetVertices()[0], glm::vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(wall.GetMesh()->GetVertices().size(), 40u);

    PlaceHole(glm::vec3(4.0f, 0.0f, -2.0f));
    RunFrames(1);
    EXPECT_EQ(wall.GetTransform().GetPosition(), glm::vec3(4.0f, 0.0f, -2.0f));
    // Moving rebuilds nothing.
    const std::uint64_t version = wall.GetMesh()->GetVersion();
    PlaceHole(glm::vec3(5.0f, 0.0f, -2.0f));
    RunFrames(2);
    EXPECT_EQ(wall.GetMesh()->GetVersion(), version);
}

// A big hole seen from high up shows its lower end: a dark floor closes it at every radius.
TEST_F(VoidMeshBehaviorTest, ADarkFloorClosesTheWallsLowerEndAtEveryRadius)
{
    VoidMeshBehavior& wall = MakeWall(5);
    engine::SceneObject* floor = wall.GetSceneObject().FindChild(VoidMeshBehavior::FLOOR_NAME);
    ASSERT_NE(floor, nullptr);
    for (const float radius : {1.0f, 2.5f, 4.5f})
    {
        PlayerBehavior::SetRadius(radius);
        // The scale is the hole's diameter in x and z: radius 2.5 gives (5, 1, 5). Thickness stays
        // at 1.
        EXPECT_EQ(floor->GetTransform().GetLocalScale(), glm::vec3(2.0f * radius, 1.0f, 2.0f * radius));
    }
    // The floor sits FLOOR_LIFT above the wall's lower edge, which is at -DEPTH.
    EXPECT_NEAR(floor->GetTransform().GetLocalPosition().y, -VoidMesh::DEPTH + VoidMeshBehavior::FLOOR_LIFT, 1e-5f);
    EXPECT_EQ(floor->GetLayer(), VoidMeshBehavior::WALL_LAYER);
}

TEST_F(VoidMeshBehaviorTest, TheSkinsGradientReachesTheWallsMaterial)
{
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("HoleWall"), "Void");
    // A gradient given before the wall exists waits for it.
    auto early = std::make_shared<engine::Texture>(1, 100);
    VoidMeshBehavior::SetTexture(early);
    MakeWall(5, material);
    // Compares pointers: the material must hold this very texture, not an equal one.
    EXPECT_EQ(material->GetTexture(VoidMeshBehavior::GRADIENT_PROPERTY), early);

    // A later skin replaces it on the same material.
    auto later = std::make_shared<engine::Texture>(1, 100);
    VoidMeshBehavior::SetTexture(later);
    EXPECT_EQ(material->GetTexture(VoidMeshBehavior::GRADIENT_PROPERTY), later);
}

} // namespace
} // namespace game
