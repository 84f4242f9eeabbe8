/*
 * Runs whole scenes through PhysicsWorld and checks resting, falling, layer filtering, raycasts,
 * and the reaction to things moved or destroyed. Most tests place bodies with PhysicsScene, run
 * some seconds in fixed steps and compare heights: a unit box on ground at y = 0 rests with its
 * centre at 0.5, and below -0.75 it has fallen through. Changes made between runs are picked up by
 * later steps or, for raycasts, by the query itself.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test
{
namespace
{

TEST(PhysicsWorld, BoxComesToRestOnTheGround)
{
    PhysicsScene scene;
    scene.FlatGround();
    RigidBody* box = scene.Box({1.0f, 2.0f, -2.0f});
    scene.Run(2.0);
    const glm::vec3 p = PhysicsScene::PositionOf(box);
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    // Falling straight down must not push the box sideways.
    EXPECT_NEAR(p.x, 1.0f, 0.01f);
    EXPECT_NEAR(p.z, -2.0f, 0.01f);
    EXPECT_LT(glm::length(box->GetVelocity()), 0.05f);
}

TEST(PhysicsWorld, BoxFallsThroughTheOpeningAndRestsBesideIt)
{
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>("ground");
    // The opening reaches from -1.5 to 1.5. The box at 0 is 1 wide and fits through, while the one
    // at x = 4 starts at 3.5 and stands on solid ground.
    WriteGroundWithOpening(*mesh, 10.0f, 0.0f, 0.0f, 1.5f);
    scene.Ground(mesh);
    RigidBody* over = scene.Box({0.0f, 0.6f, 0.0f}, glm::vec3(1.0f), "Over");
    RigidBody* beside = scene.Box({4.0f, 0.6f, 0.0f}, glm::vec3(1.0f), "Beside");
    scene.Run(1.0);
    EXPECT_LT(PhysicsScene::PositionOf(over).y, -0.75f);
    EXPECT_NEAR(PhysicsScene::PositionOf(beside).y, 0.5f, 0.03f);
}

TEST(PhysicsWorld, LayersThatDoNotCollidePassThroughEachOther)
{
    PhysicsScene scene;
    scene.FlatGround();
    // A pair of layers has no order: it is switched off as (3, ground) and read back as (ground,
    // 3).
    scene.physics->SetLayerCollision(3, GROUND_LAYER, false);
    EXPECT_FALSE(scene.physics->GetLayerCollision(GROUND_LAYER, 3));
    EXPECT_TRUE(scene.physics->GetLayerCollision(3, 3));
    RigidBody* ghost = scene.Box({0.0f, 1.0f, 0.0f}, glm::vec3(1.0f), "Ghost");
    // The layer is set before the first step, so the box never touches the ground.
    ghost->GetSceneObject().SetLayer(3);
    RigidBody* solid = scene.Box({3.0f, 1.0f, 0.0f}, glm::vec3(1.0f), "Solid");
    scene.Run(1.0);
    EXPECT_LT(PhysicsScene::PositionOf(ghost).y, -0.75f);
    EXPECT_NEAR(PhysicsScene::PositionOf(solid).y, 0.5f, 0.03f);

    // Changing the matrix or an object's layer later applies to objects already resting.
    RigidBody* moved = scene.Box({-3.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "Moved");
    scene.Run(3.0);
    ASSERT_TRUE(moved->IsSleeping());
    // Solid is on layer 0 and loses the ground. Moved leaves layer 0 before the next step, and
    // layer 2 still collides, so it stays up.
    scene.physics->SetLayerCollision(0, GROUND_LAYER, false);
    moved->GetSceneObject().SetLayer(2);
    scene.Run(1.0);
    EXPECT_LT(PhysicsScene::PositionOf(solid).y, -0.75f);
    EXPECT_NEAR(PhysicsScene::PositionOf(moved).y, 0.5f, 0.03f);
    // Layer 3 was cut off from the ground at the start of the test, so this time the layer change
    // alone takes the support away.
    moved->GetSceneObject().SetLayer(3);
    moved->WakeUp();
    scene.Run(1.0);
    EXPECT_LT(PhysicsScene::PositionOf(moved).y, -0.75f);
}

TEST(PhysicsWorld, RaycastFindsTheNearestColliderOnTheWantedLayers)
{
    PhysicsScene scene;
    MeshCollider* ground = scene.FlatGround();
    RigidBody* box = scene.Box({0.0f, 3.0f, 0.0f});
    // A kinematic body isn't pulled down by gravity and stays at y = 3.
    box->SetKinematic(true);

    RaycastHit hit;
    // The direction has length 2, yet distances are in world units: from y = 10 to the box top at
    // 3.5 is 6.5, not 3.25.
    ASSERT_TRUE(scene.physics->Raycast({0, 10, 0}, {0, -2, 0}, hit));
    EXPECT_EQ(hit.rigidBody, box);
    EXPECT_EQ(hit.collider, box->GetSceneObject().GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // The same ray limited to the ground layer passes through the box. The ground has no body, so
    // the hit reports none.
    ASSERT_TRUE(scene.physics->Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, 1u << GROUND_LAYER, hit));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

    // The nearest surface is 6.5 away, beyond the limit of 5.
    EXPECT_FALSE(scene.physics->Raycast({0, 10, 0}, {0, -1, 0}, 5.0f, PhysicsWorld::ALL_LAYERS, hit));
    EXPECT_FALSE(scene.physics->Raycast({0, 10, 0}, {0, 1, 0}, hit));
    // A zero direction points nowhere and counts as a miss.
    EXPECT_FALSE(scene.physics->Raycast({0, 10, 0}, {0, 0, 0}, hit));
}

TEST(PhysicsWorld, RaycastSeesObjectsMovedThisFrame)
{
    PhysicsScene scene;
    SceneObject* wall = scene.world.CreateObject("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
    scene.Run(STEP);
    // Moved after the step and queried without another one. The near face is at 5 - 0.5 = 4.5.
    wall->GetTransform().SetPosition({5, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(scene.physics->Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
}

TEST(PhysicsWorld, TakesUpComponentsMadeBeforeIt)
{
    World world;
    SceneObject* ground = world.CreateObject("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    // Half the thickness below zero, which puts the top at y = 0.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    SceneObject* ball = world.CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 2, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<RigidBody>();
    // Added last on purpose: the physics world has to find the colliders and the body that already
    // exist.
    PhysicsWorld* physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
    for (int i = 0; i < 100; ++i)
        world.Tick(STEP);
    EXPECT_EQ(physics->GetSimulatedObjectCount(), 2);
    EXPECT_NEAR(body->GetTransform().GetPosition().y, 0.5f, 0.03f);
}

TEST(PhysicsWorld, DestroyingTheGroundUnderABodyLetsItFall)
{
    PhysicsScene scene;
    MeshCollider* ground = scene.FlatGround();
    RigidBody* box = scene.Box({0.0f, 0.6f, 0.0f});
    scene.Run(3.0);
    ASSERT_NEAR(PhysicsScene::PositionOf(box).y, 0.5f, 0.03f);
    SceneObject::Destroy(&ground->GetSceneObject());
    scene.Run(1.0);
    EXPECT_LT(PhysicsScene::PositionOf(box).y, -0.75f);
    SceneObject::Destroy(&box->GetSceneObject());
    // Destroyed objects go at the end of a frame, so one has to run before the count drops to
    // zero.
    scene.Run(STEP);
    EXPECT_EQ(scene.physics->GetSimulatedObjectCount(), 0);
}

TEST(PhysicsWorld, MovedStaticColliderWakesWhatRestsOnIt)
{
    PhysicsScene scene;
    SceneObject* shelf = scene.world.CreateObject("Shelf");
    shelf->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
    // The shelf's top is at 0.1, so the box drops a little and rests at about 0.6.
    RigidBody* box = scene.Box({0.0f, 0.7f, 0.0f});
    scene.Run(4.0);
    // The box must be asleep here, or its fall would not show that moving the shelf woke it.
    ASSERT_TRUE(box->IsSleeping());
    shelf->GetTransform().SetPosition({5, 0, 0});
    scene.Run(1.0);
    EXPECT_LT(PhysicsScene::PositionOf(box).y, -1.0f);
}

} // namespace
} // namespace engine::test
