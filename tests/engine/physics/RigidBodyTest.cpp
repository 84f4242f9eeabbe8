/*
 * Drives rigid bodies through a small physics scene and compares the result with hand-computed
 * motion. A test places boxes, a ball or a capsule, changes body, collider or transform settings,
 * runs simulated time, then reads velocity and position back from the body and its transform.
 * Changes to colliders, parents, active state or position are checked after at least one more step
 * has run. Expected numbers rest on a step of 0.02 seconds, so one second is 50 steps, and on unit
 * boxes that rest with their centre at 0.5 over ground at height zero.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test
{
namespace
{

// Damping is implicit: the old velocity is divided by 1 + drag × step. At a step of 0.02, drag 2
// keeps 1 / 1.04, about 0.96, of the speed per step, and drag 10 keeps 1 / 1.2, about 0.83.
TEST(RigidBody, DragSlowsByOneOverOnePlusDragTimesStepEachStep)
{
    for (const float drag : {0.0f, 2.0f, 10.0f})
    {
        // A fresh scene for each drag value, so no body or speed carries over from the previous
        // round.
        PhysicsScene scene;
        RigidBody* body = scene.Box({0, 100, 0});
        body->SetDrag(drag);
        scene.Run(1.0);
        // Each step damps what the body had, then gravity adds one step's worth.
        const float keep = 1.0f / (1.0f + drag * World::FIXED_STEP);
        float expected = 0.0f;
        // Replays the 50 steps of the one-second run with damping before gravity; swapping the two
        // would damp the newest gravity step as well and give a slightly smaller speed. With zero
        // drag keep is 1 and this is plain free fall.
        for (int i = 0; i < 50; ++i)
            expected = expected * keep + PhysicsWorld::GRAVITY * World::FIXED_STEP;
        EXPECT_NEAR(body->GetVelocity().y, expected, std::abs(expected) * 1e-3f) << "drag " << drag;
    }
}

TEST(RigidBody, AngularDragSlowsTheSpin)
{
    PhysicsScene scene;
    RigidBody* body = scene.Box({0, 0, 0});
    body->SetUseGravity(false);
    body->SetAngularDrag(5.0f);
    body->SetAngularVelocity({0, 4, 0});
    scene.Run(0.5);
    // Half a second is 25 steps, each keeping 1 / 1.1 of the spin, so 4 falls to about 0.37.
    const float expected = 4.0f * std::pow(1.0f / (1.0f + 5.0f * World::FIXED_STEP), 25.0f);
    EXPECT_NEAR(body->GetAngularVelocity().y, expected, expected * 1e-3f);
    EXPECT_NEAR(PhysicsScene::PositionOf(body).y, 0.0f, 1e-6f); // no gravity
}

struct RollCase
{
    // Names both the scene object and the generated test, so it must be unique among the cases and
    // free of spaces or punctuation.
    const char* name;
    bool pole; // a lamp post lying on its side, else a ball
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RollCase; without it a failing case prints as raw bytes.
void PrintTo(const RollCase& c, std::ostream* out) { *out << c.name; }

class RigidBodyRolling : public ::testing::TestWithParam<RollCase>
{
};

// A round prop set rolling on flat ground stops after a few units instead of leaving the play area.
TEST_P(RigidBodyRolling, ComesToRestOnFlatGround)
{
    PhysicsScene scene;
    scene.FlatGround(100.0f);
    SceneObject* object = scene.world.CreateObject(GetParam().name);
    if (GetParam().pole)
    {
        // Built like the street lamp: a capsule above the pivot, the object turned onto its side.
        object->GetTransform().SetPosition({0, 0.2f, 0});
        // A quarter turn about z lays the capsule's long axis along world x, so a push along z
        // rolls it sideways rather than sliding it lengthwise.
        object->GetTransform().SetEulerAngles({0, 0, 90});
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.2f);
        capsule->SetHeight(4.2f);
        // Half the height of 4.2, which puts the pivot at one end of the pole rather than in its
        // middle.
        capsule->SetCenter({0, 2.1f, 0});
    }
    else
    {
        // The centre starts one radius above the ground, so the ball begins in contact instead of
        // dropping.
        object->GetTransform().SetPosition({0, 0.2f, 0});
        object->AddComponent<SphereCollider>()->SetRadius(0.2f);
    }
    auto* body = object->AddComponent<RigidBody>();
    body->SetMass(3.0f);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.2f);
    // Half a second to settle first, so that the push starts from a body at rest on the ground.
    scene.Run(0.5);
    body->SetVelocity({0, 0, 1.5f});
    scene.Run(10.0);
    // Linear drag of 0.05 alone would leave about 0.9 of the 1.5 units per second after ten
    // seconds and a path of nearly 12 units. Both limits therefore need something further to slow
    // the rolling.
    EXPECT_LT(glm::length(body->GetVelocity()), 0.05f);
    EXPECT_LT(std::abs(PhysicsScene::PositionOf(body).z), 6.0f);
}

// Test names may hold letters, digits and underscores, which the case names satisfy.
std::string RollName(const ::testing::TestParamInfo<RollCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(RigidBody, RigidBodyRolling,
                         ::testing::Values(RollCase{"LyingPole", true}, RollCase{"Ball", false}), RollName);

// One way of pushing a body of mass 2, with the speed it should give. At a step of 0.02, Force
// gives 10 / 2 × 0.02 = 0.1, Acceleration ignores mass and gives 5 × 0.02 = 0.1, Impulse ignores
// the step and gives 2 / 2 = 1, and VelocityChange ignores both and gives 3.
struct ForceCase
{
    const char* name;
    ForceMode mode;
    glm::vec3 amount;
    float expectedSpeed; // along x after one step, mass 2
};

void PrintTo(const ForceCase& c, std::ostream* out) { *out << c.name; }

class RigidBodyForce : public ::testing::TestWithParam<ForceCase>
{
};

TEST_P(RigidBodyForce, ChangesTheVelocityAsItsModeSays)
{
    PhysicsScene scene;
    RigidBody* body = scene.Box({0, 0, 0});
    body->SetUseGravity(false);
    body->SetMass(2.0f);
    scene.Run(STEP);
    body->AddForce(GetParam().amount, GetParam().mode);
    scene.Run(STEP);
    EXPECT_NEAR(body->GetVelocity().x, GetParam().expectedSpeed, 1e-4f);
    // The position moves with the velocity already changed in that same step: an Impulse case at
    // speed 1 has gone 0.02 units after one step. Using the old velocity would leave it at zero.
    EXPECT_NEAR(PhysicsScene::PositionOf(body).x, GetParam().expectedSpeed * World::FIXED_STEP, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(RigidBody, RigidBodyForce,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {10, 0, 0}, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {5, 0, 0}, 0.1f},
                                           ForceCase{"Impulse", ForceMode::Impulse, {2, 0, 0}, 1.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {3, 0, 0}, 3.0f}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(RigidBody, SleepingBodyStaysPutUntilWokenUp)
{
    PhysicsScene scene;
    RigidBody* body = scene.Box({0, 5, 0});
    scene.Run(STEP);
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    const float height = PhysicsScene::PositionOf(body).y;
    scene.Run(1.0);
    // Compared exactly, since a sleeping body must not drift even by a rounding error.
    EXPECT_EQ(PhysicsScene::PositionOf(body).y, height);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    scene.Run(0.5);
    EXPECT_LT(PhysicsScene::PositionOf(body).y, height - 1.0f);
}

// A prop frozen in its authored pose: kinematic, asleep, colliders off. It must not move and
// must not be part of the simulation; waking it the way the game does lets it fall.
TEST(RigidBody, FrozenPropIsNotSimulatedUntilWoken)
{
    PhysicsScene scene;
    scene.FlatGround();
    RigidBody* prop = scene.Box({2, 3, 1});
    auto* collider = prop->GetSceneObject().GetComponent<BoxCollider>();
    // The turn makes the later matrix comparison cover rotation as well as position.
    prop->GetTransform().SetEulerAngles({0, 30, 0});
    prop->SetKinematic(true);
    prop->Sleep();
    collider->SetEnabled(false);
    // The whole matrix is kept and compared exactly, so any write-back to the transform during the
    // frozen second would show.
    const glm::mat4 pose = prop->GetTransform().GetLocalToWorldMatrix();
    scene.Run(1.0);
    EXPECT_FALSE(prop->IsSimulated());
    EXPECT_EQ(scene.physics->GetSimulatedObjectCount(), 1); // only the ground
    EXPECT_EQ(prop->GetTransform().GetLocalToWorldMatrix(), pose);

    // Undoes the three freezing switches; the collider comes back too, because without it the prop
    // would fall through the ground instead of landing at 0.5.
    collider->SetEnabled(true);
    prop->SetKinematic(false);
    prop->WakeUp();
    scene.Run(2.0);
    EXPECT_TRUE(prop->IsSimulated());
    EXPECT_NEAR(PhysicsScene::PositionOf(prop).y, 0.5f, 0.03f);
}

// A swallowed prop: colliders off, still falling, then its object switched off.
TEST(RigidBody, FallsWithoutCollidersUntilItsObjectIsSwitchedOff)
{
    PhysicsScene scene;
    scene.FlatGround();
    RigidBody* prop = scene.Box({0, 0.5f, 0});
    scene.Run(0.5);
    // Switching the collider off does not take the body out of the simulation: unlike the frozen
    // prop, it is neither kinematic nor asleep.
    prop->GetSceneObject().GetComponent<BoxCollider>()->SetEnabled(false);
    scene.Run(0.5);
    EXPECT_TRUE(prop->IsSimulated());
    // From a rest height of 0.5 this is a drop of more than one unit, which is possible only by
    // passing through the ground.
    EXPECT_LT(PhysicsScene::PositionOf(prop).y, -0.5f);

    prop->GetSceneObject().SetActive(false);
    // The step lets the simulation take up the switched-off object before the body is asked about
    // it.
    scene.Run(STEP);
    EXPECT_FALSE(prop->IsSimulated());
    EXPECT_EQ(scene.physics->GetSimulatedObjectCount(), 1); // the ground
    const float height = PhysicsScene::PositionOf(prop).y;
    scene.Run(0.5);
    EXPECT_EQ(PhysicsScene::PositionOf(prop).y, height);
}

TEST(RigidBody, KinematicBodyWithCollidersFollowsItsTransformAndPushes)
{
    PhysicsScene scene;
    scene.FlatGround();
    // The unit boxes start two units apart, centre to centre, which leaves a gap of one unit
    // between their faces.
    RigidBody* pusher = scene.Box({-2.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "Pusher");
    pusher->SetKinematic(true);
    RigidBody* crate = scene.Box({0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "Crate");
    scene.Run(1.0);
    EXPECT_EQ(PhysicsScene::PositionOf(pusher), glm::vec3(-2.0f, 0.5f, 0.0f)); // gravity does not move it

    // Fifty moves of 0.05 carry the pusher 2.5 units, from -2 to 0.5. It meets the crate after
    // about 20 moves and pushes for the remaining 1.5 units, so the crate should end near 1.5; the
    // check below asks for more than 1.
    for (int frame = 0; frame < 50; ++frame)
    {
        pusher->GetTransform().Translate({0.05f, 0, 0}, Space::World);
        scene.Run(STEP);
    }
    EXPECT_NEAR(PhysicsScene::PositionOf(pusher).x, 0.5f, 1e-4f);
    EXPECT_GT(PhysicsScene::PositionOf(crate).x, 1.0f);
}

TEST(RigidBody, SettingTheTransformTeleportsADynamicBody)
{
    PhysicsScene scene;
    scene.FlatGround();
    RigidBody* body = scene.Box({0, 0.5f, 0});
    scene.Run(0.5);
    body->GetTransform().SetPosition({3, 2, -1});
    scene.Run(STEP);
    // Height is left out here because gravity has already acted on the body during this step.
    EXPECT_NEAR(PhysicsScene::PositionOf(body).x, 3.0f, 1e-4f);
    EXPECT_NEAR(PhysicsScene::PositionOf(body).z, -1.0f, 1e-4f);
    scene.Run(2.0);
    EXPECT_NEAR(PhysicsScene::PositionOf(body).y, 0.5f, 0.03f);
}

TEST(RigidBody, BodyUnderATurnedParentLandsWhereTheWorldSaysAndKeepsItsParent)
{
    PhysicsScene scene;
    scene.FlatGround();
    SceneObject* level = scene.world.CreateObject("Level");
    // With the parent at x = 4 and turned 90 degrees, local (0, 0.6, 1) becomes world (5, 0.6, 0).
    level->GetTransform().SetLocal({4, 0, 0}, Transform::EulerToQuat({0, 90, 0}), glm::vec3(1.0f));
    RigidBody* body = scene.Box({0, 0, 0});
    body->GetTransform().SetParent(&level->GetTransform(), false);
    body->GetTransform().SetLocalPosition({0, 0.6f, 1}); // local +z is world +x under the turn
    scene.Run(2.0);
    EXPECT_EQ(body->GetTransform().GetParent(), &level->GetTransform());
    const glm::vec3 p = PhysicsScene::PositionOf(body);
    EXPECT_NEAR(p.x, 5.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    // The simulated world pose is written back through the parent, so the local z stays 1 although
    // the parent is turned and moved.
    EXPECT_NEAR(body->GetTransform().GetLocalPosition().z, 1.0f, 0.01f);
}

TEST(RigidBody, CollidersOfChildrenMakeOneBody)
{
    PhysicsScene scene;
    scene.FlatGround();
    RigidBody* body = scene.Box({0, 1, 0});
    // The arm has a collider but no body of its own, so its box joins the nearest body above it.
    SceneObject* arm = scene.world.CreateObject("Arm", &body->GetSceneObject());
    arm->GetTransform().SetLocalPosition({2, 0, 0});
    auto* armCollider = arm->AddComponent<BoxCollider>();
    scene.Run(2.0);

    EXPECT_EQ(armCollider->GetAttachedRigidBody(), body);
    // Two equal boxes at x = 0 and x = 2 balance at x = 1.
    EXPECT_NEAR(body->GetWorldCenterOfMass().x, 1.0f, 1e-3f);
    EXPECT_NEAR(PhysicsScene::PositionOf(body).y, 0.5f, 0.03f);
    EXPECT_NEAR(arm->GetTransform().GetPosition().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(scene.physics->Raycast({2, 5, 0}, {0, -1, 0}, hit));
    // A hit on a child's collider reports the parent's body together with the exact collider that
    // was struck.
    EXPECT_EQ(hit.rigidBody, body);
    EXPECT_EQ(hit.collider, armCollider);

    // The arm taken away: the body is its own box again.
    arm->SetActive(false);
    scene.Run(STEP);
    EXPECT_EQ(armCollider->GetAttachedRigidBody(), nullptr);
    EXPECT_NEAR(body->GetWorldCenterOfMass().x, PhysicsScene::PositionOf(body).x, 1e-3f);
    // From height 5 a ray of length 4.9 ends at 0.1, above the ground, so it could have hit just
    // the arm.
    EXPECT_FALSE(scene.physics->Raycast({2, 5, 0}, {0, -1, 0}, 4.9f, PhysicsWorld::ALL_LAYERS, hit));
}

} // namespace
} // namespace engine::test
