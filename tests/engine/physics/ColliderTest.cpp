/*
 * Checks where colliders report their bounds, and how the physics world reacts when a collider is
 * disabled, resized, or gains or loses a body. The bounds cases are a table run through one
 * parameterized test, which needs no physics world. The other tests build a PhysicsScene, change a
 * collider between runs and judge the result by the height at which a box ends up or by a raycast.
 */
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test
{
namespace
{

// One row of the bounds table: a function that adds the collider, the transform of its object, and
// the box expected in world space.
struct BoundsCase
{
    const char* name;
    std::function<Collider*(SceneObject&)> make;
    glm::vec3 position;
    glm::vec3 eulerDegrees;
    glm::vec3 scale;
    glm::vec3 expectedMin;
    glm::vec3 expectedMax;
};

// GoogleTest finds this by argument lookup and prints the case name on failure, instead of the raw
// bytes of the struct.
void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }

class ColliderBounds : public ::testing::TestWithParam<BoundsCase>
{
};

TEST_P(ColliderBounds, AreTheWorldBoxOfTheShape)
{
    World world;
    SceneObject* object = world.CreateObject("Object");
    const BoundsCase& c = GetParam();
    object->GetTransform().SetLocal(c.position, Transform::EulerToQuat(c.eulerDegrees), c.scale);
    Collider* collider = c.make(*object);
    collider->SetEnabled(false); // a disabled collider still reports where it is
    const Bounds bounds = collider->GetBounds();
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(bounds.Min()[axis], c.expectedMin[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(bounds.Max()[axis], c.expectedMax[axis], 1e-4f) << "axis " << axis;
    }
}

// The centre is half the height above the origin, so the unscaled box stands on y = 0.
Collider* CartBox(SceneObject& object)
{
    auto* box = object.AddComponent<BoxCollider>();
    box->SetSize({2, 1, 4});
    box->SetCenter({0, 0.5f, 0});
    return box;
}

Collider* Ball(SceneObject& object)
{
    auto* sphere = object.AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter({1, 0, 0});
    return sphere;
}

Collider* LyingCapsule(SceneObject& object)
{
    auto* capsule = object.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    capsule->SetDirection(CapsuleCollider::X_AXIS);
    return capsule;
}

// In the first row the scale doubles the width to 4, so x runs from 10 - 2 = 8 to 12. A quarter
// turn about Y swaps the x and z extents. A sphere stays round: the largest scale 3 makes the
// radius 1.5, and around x = 1 that gives -0.5 to 2.5. A capsule's height includes its caps, so
// height 3 reaches 1.5 to either side.
const BoundsCase BOUNDS_CASES[] = {
    {"BoxMovedAndScaled", CartBox, {10, 0, 0}, {0, 0, 0}, {2, 1, 1}, {8, 0, -2}, {12, 1, 2}},
    {"BoxTurnedAboutY", CartBox, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {-2, 0, -1}, {2, 1, 1}},
    {"SphereTakesTheLargestScale", Ball, {0, 0, 0}, {0, 0, 0}, {1, 3, 1}, {-0.5f, -1.5f, -1.5f}, {2.5f, 1.5f, 1.5f}},
    {"CapsuleAlongX", LyingCapsule, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {-1.5f, 0.5f, -0.5f}, {1.5f, 1.5f, 0.5f}},
    {"CapsuleTurnedUpright", LyingCapsule, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
};

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Collider, ColliderBounds, ::testing::ValuesIn(BOUNDS_CASES),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Collider, DisabledGroundLetsBodiesThroughUntilEnabledAgain)
{
    PhysicsScene scene;
    MeshCollider* ground = scene.FlatGround();
    ground->SetEnabled(false);
    RigidBody* first = scene.Box({0.0f, 1.0f, 0.0f});
    scene.Run(1.0);
    // At -0.75 even the top of the unit box is below the surface, at -0.25, so it has really
    // passed through and is not just sunk in.
    EXPECT_LT(PhysicsScene::PositionOf(first).y, -0.75f);

    ground->SetEnabled(true);
    // Placed 3 to the side, clear of the column the first box fell down.
    RigidBody* second = scene.Box({3.0f, 1.0f, 0.0f}, glm::vec3(1.0f), "Second");
    scene.Run(1.0);
    EXPECT_NEAR(PhysicsScene::PositionOf(second).y, 0.5f, 0.03f);
}

TEST(Collider, DisabledColliderOfABodyTouchesNothingWhileTheBodyFalls)
{
    PhysicsScene scene;
    scene.FlatGround();
    RigidBody* box = scene.Box({0.0f, 1.0f, 0.0f});
    box->GetSceneObject().GetComponent<BoxCollider>()->SetEnabled(false);
    scene.Run(1.0);
    EXPECT_TRUE(box->IsSimulated());
    EXPECT_LT(PhysicsScene::PositionOf(box).y, -0.75f);
    RaycastHit hit;
    // The ray starts 5 above the body's centre and is 5.5 long, so it would cross an enabled box.
    // The ground is masked out, as it could otherwise be the thing that is hit.
    EXPECT_FALSE(scene.physics->Raycast(PhysicsScene::PositionOf(box) + glm::vec3(0, 5, 0), {0, -1, 0}, 5.5f,
                                        ~(1u << GROUND_LAYER), hit));
}

TEST(Collider, ChangedSizeIsTakenUpByTheNextStep)
{
    PhysicsScene scene;
    scene.FlatGround();
    RigidBody* box = scene.Box({0.0f, 0.5f, 0.0f});
    scene.Run(1.0);
    box->GetSceneObject().GetComponent<BoxCollider>()->SetSize({3, 1.2f, 3});
    scene.Run(2.0);
    // Half of the new height 1.2.
    EXPECT_NEAR(PhysicsScene::PositionOf(box).y, 0.6f, 0.03f); // pushed up out of the ground
    RaycastHit hit;
    // x = z = 1.2 is outside the old half size of 0.5 but inside the new 1.5, so a hit shows that
    // queries use the new shape too.
    ASSERT_TRUE(scene.physics->Raycast({1.2f, 5, 1.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidBody, box);
}

TEST(Collider, ColliderWithoutABodyBecomesPartOfOneAddedLater)
{
    PhysicsScene scene;
    scene.FlatGround();
    SceneObject* crate = scene.world.CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 2, 0});
    auto* collider = crate->AddComponent<BoxCollider>();
    scene.Run(0.5);
    EXPECT_EQ(collider->GetAttachedRigidBody(), nullptr);
    // Without a body the collider is static and stays where it was put, in mid-air.
    EXPECT_NEAR(crate->GetTransform().GetPosition().y, 2.0f, 1e-6f);

    auto* body = crate->AddComponent<RigidBody>();
    scene.Run(2.0);
    EXPECT_EQ(collider->GetAttachedRigidBody(), body);
    EXPECT_NEAR(crate->GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_EQ(scene.physics->GetSimulatedObjectCount(), 2); // the ground and the body, no static copy

    SceneObject::Destroy(body); // at the end of the frame, so the crate is static from the next step
    scene.Run(2 * STEP);
    EXPECT_EQ(collider->GetAttachedRigidBody(), nullptr);
    EXPECT_EQ(scene.physics->GetSimulatedObjectCount(), 2); // the ground and the crate, static again
}

} // namespace
} // namespace engine::test
