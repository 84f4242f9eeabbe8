#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "base/Log.h"

namespace engine::test
{
namespace
{

float GroundHeightAt(PhysicsScene& scene, float x, float z)
{
    RaycastHit hit;
    if (!scene.physics->Raycast({x, 20, z}, {0, -1, 0}, 40.0f, 1u << GROUND_LAYER, hit))
        return -1000.0f;
    return hit.point.y;
}

void RaiseVertices(Mesh& mesh, float dy)
{
    for (glm::vec3& v : mesh.EditVertices())
        v.y += dy;
    mesh.MarkChanged();
}

TEST(MeshCollider, FollowsItsMeshOnTheNextStep)
{
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>("ground");
    WriteGroundWithOpening(*mesh, 10.0f, 0.0f, 0.0f, 1.0f);
    scene.Ground(mesh);
    scene.Run(STEP);
    EXPECT_NEAR(GroundHeightAt(scene, 5, 0), 0.0f, 1e-4f);

    // Same layout, moved: the surface is refitted.
    RaiseVertices(*mesh, 1.0f);
    scene.Run(STEP);
    EXPECT_NEAR(GroundHeightAt(scene, 5, 0), 1.0f, 1e-4f);

    // Same layout, opening moved from the centre to x = 5.
    WriteGroundWithOpening(*mesh, 10.0f, 5.0f, 0.0f, 1.0f);
    scene.Run(STEP);
    EXPECT_LT(GroundHeightAt(scene, 5, 0), -100.0f);
    EXPECT_NEAR(GroundHeightAt(scene, 0, 0), 0.0f, 1e-4f);

    // A new layout (one flat slab): the surface is built again.
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
    AppendSlab(vertices, triangles, -3, -3, 3, 3);
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    scene.Run(STEP);
    EXPECT_NEAR(GroundHeightAt(scene, 0, 0), 0.0f, 1e-4f);
    EXPECT_LT(GroundHeightAt(scene, 5, 0), -100.0f);

    // Emptied: nothing to collide with, and it comes back when filled again.
    mesh->Clear();
    scene.Run(STEP);
    EXPECT_LT(GroundHeightAt(scene, 0, 0), -100.0f);
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    scene.Run(STEP);
    EXPECT_NEAR(GroundHeightAt(scene, 0, 0), 0.0f, 1e-4f);
}

// The game moves the opening every frame; what rested where the opening arrives must drop,
// whether it came to rest (asleep) or is still settling.
struct OpeningCase
{
    const char* name;
    double settleSeconds;
    bool expectAsleep;
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

class OpeningMovesUnderABox : public ::testing::TestWithParam<OpeningCase>
{
};

TEST_P(OpeningMovesUnderABox, TheBoxFalls)
{
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>("ground");
    mesh->MarkFrequentlyUpdated();
    WriteGroundWithOpening(*mesh, 10.0f, -5.0f, -5.0f, 1.5f);
    scene.Ground(mesh);
    RigidBody* box = scene.Box({4.0f, 0.5f, 0.0f});
    RigidBody* bystander = scene.Box({-4.0f, 0.5f, 6.0f}, glm::vec3(1.0f), "Bystander");
    scene.Run(GetParam().settleSeconds);
    ASSERT_EQ(box->IsSleeping(), GetParam().expectAsleep);
    ASSERT_NEAR(PhysicsScene::PositionOf(box).y, 0.5f, 0.03f);

    // The opening slides over to the box, a little each frame, rebuilt every frame like the game's.
    for (int frame = 1; frame <= 30; ++frame)
    {
        const float t = static_cast<float>(frame) / 30.0f;
        WriteGroundWithOpening(*mesh, 10.0f, -5.0f + 9.0f * t, -5.0f + 5.0f * t, 1.5f);
        scene.Run(STEP);
    }
    for (int frame = 0; frame < 50; ++frame)
    {
        WriteGroundWithOpening(*mesh, 10.0f, 4.0f, 0.0f, 1.5f);
        scene.Run(STEP);
    }
    EXPECT_LT(PhysicsScene::PositionOf(box).y, -0.75f);
    EXPECT_NEAR(PhysicsScene::PositionOf(bystander).y, 0.5f, 0.03f);
    if (GetParam().expectAsleep)
    {
        EXPECT_TRUE(bystander->IsSleeping()) << "a change elsewhere on the ground must not wake it";
    }
}

INSTANTIATE_TEST_SUITE_P(MeshCollider, OpeningMovesUnderABox,
                         ::testing::Values(OpeningCase{"Settling", 0.5, false}, OpeningCase{"Asleep", 4.0, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(MeshCollider, ConvexSwitchedOnAndOffWithinAFrameKeepsTheSurface)
{
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>("ground");
    WriteGroundWithOpening(*mesh, 10.0f, 0.0f, 0.0f, 2.0f);
    MeshCollider* collider = scene.Ground(mesh);
    scene.Run(STEP);

    // As a hull the opening is filled in.
    collider->SetConvex(true);
    scene.Run(STEP);
    EXPECT_NEAR(GroundHeightAt(scene, 0, 0), 0.0f, 5e-3f); // a hull's rounded margin

    collider->SetConvex(false);
    scene.Run(STEP);
    EXPECT_LT(GroundHeightAt(scene, 0, 0), -100.0f);

    // On and off in one frame: the surface stays a surface and takes up the mesh's change.
    WriteGroundWithOpening(*mesh, 10.0f, 4.0f, 0.0f, 2.0f);
    collider->SetConvex(true);
    collider->SetConvex(false);
    scene.Run(STEP);
    EXPECT_LT(GroundHeightAt(scene, 4, 0), -100.0f);
    EXPECT_NEAR(GroundHeightAt(scene, 0, 0), 0.0f, 1e-4f);
}

TEST(MeshCollider, BodyCollidesAsTheHullOfItsMesh)
{
    PhysicsScene scene;
    scene.FlatGround();
    // A pyramid resting on its base: the hull of the mesh, not its bounding box.
    auto pyramid = std::make_shared<Mesh>("pyramid");
    pyramid->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {0, 2, 0}});
    pyramid->SetTriangles({0, 1, 2, 0, 2, 3, 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
    SceneObject* object = scene.world.CreateObject("Pyramid");
    object->GetTransform().SetPosition({0, 0.5f, 0});
    object->AddComponent<MeshCollider>()->SetSharedMesh(pyramid);
    auto* body = object->AddComponent<RigidBody>();
    scene.Run(2.0);
    EXPECT_NEAR(PhysicsScene::PositionOf(body).y, 0.0f, 0.03f);

    RaycastHit hit;
    ASSERT_TRUE(scene.physics->Raycast({0.9f, 5, 0.9f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidBody, body);
    EXPECT_NEAR(hit.point.y, 0.2f, 0.05f); // the slope, not the top of a box
}

TEST(MeshCollider, BadTriangleIndicesAreReportedAndDoNotCollide)
{
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>("broken");
    mesh->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}});
    mesh->EditTriangles() = {0, 1, 7};
    mesh->MarkChanged();
    base::LogCapture log;
    scene.Ground(mesh);
    scene.Run(STEP);
    EXPECT_TRUE(log.Contains("triangle indices outside its vertices"));
    EXPECT_EQ(scene.physics->GetSimulatedObjectCount(), 0);

    // Still broken on the next frames: not said again; mended: collides.
    log.Clear();
    for (int frame = 0; frame < 3; ++frame)
    {
        mesh->MarkChanged();
        scene.Run(STEP);
    }
    EXPECT_TRUE(log.Lines().empty());
    mesh->EditTriangles() = {0, 1, 2};
    mesh->MarkChanged();
    scene.Run(STEP);
    EXPECT_EQ(scene.physics->GetSimulatedObjectCount(), 1);
}

TEST(MeshCollider, BoundsFollowTheMeshAndTheTransform)
{
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>("ground");
    mesh->SetVertices({{-1, 0, -2}, {3, 1, 2}, {0, -1, 0}});
    mesh->SetTriangles({0, 1, 2});
    MeshCollider* collider = scene.Ground(mesh);
    collider->GetTransform().SetPosition({10, 0, 0});
    collider->GetTransform().SetLocalScale({2, 1, 1});
    Bounds bounds = collider->GetBounds();
    EXPECT_EQ(bounds.Min(), glm::vec3(8, -1, -2));
    EXPECT_EQ(bounds.Max(), glm::vec3(16, 1, 2));
    mesh->EditVertices()[1] = {1, 5, 2};
    mesh->MarkChanged();
    bounds = collider->GetBounds();
    EXPECT_EQ(bounds.Max(), glm::vec3(12, 5, 2));
}

} // namespace
} // namespace engine::test
