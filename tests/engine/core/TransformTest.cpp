/*
 * Pins down the geometry of Transform: the direction of rotation, Euler conversion, parent and
 * child composition, reparenting and LookAt. Expected vectors are worked out by hand and compared
 * within a small tolerance. Several tests read a value, change the parent and read again, because
 * a cached result that was not invalidated would only show on the second read.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/core/World.h"

namespace engine::test
{
namespace
{
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, TurningAboutUpFollowsTheFrameConvention)
{
    // (x, z) -> (x cos t + z sin t, -x sin t + z cos t) for several angles and directions.
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, -60.0f, 270.0f})
    {
        const float t = glm::radians(degrees);
        const glm::quat turn = Transform::EulerToQuat({0.0f, degrees, 0.0f});
        for (const glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0.3f, 0, -2)})
        {
            // For 90 degrees and d = (1, 0, 0) this gives (0, 0, -1): right turns to backward.
            const glm::vec3 expected(d.x * std::cos(t) + d.z * std::sin(t), 0, -d.x * std::sin(t) + d.z * std::cos(t));
            ExpectNear(turn * d, expected);
        }
    }
    // A quarter turn makes forward (+z) point right (+x).
    ExpectNear(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Transform, EulerAnglesRoundTripInDegrees)
{
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350), glm::vec3(300, 100, 5)})
    {
        const glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
        const glm::quat a = Transform::EulerToQuat(e);
        const glm::quat b = Transform::EulerToQuat(back);
        // Different Euler triples can describe one orientation, so the rotations are compared and
        // not the angles. The absolute value is needed because q and -q are the same rotation,
        // with a dot product of -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i)
        {
            // Angles come back in the range from 0 up to but not including 360, so an input of -60
            // would have to return as 300.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Transform, WorldValuesFollowTheParentAndCachesInvalidate)
{
    World world;
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", parent);
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    c.SetLocalPosition({0, 0, 2});
    // Reading before the parent changes fills the caches, so the later reads show that the
    // parent's setters reach the child.
    ExpectNear(c.GetPosition(), {0, 0, 2});
    p.SetLocalPosition({1, 0, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale(glm::vec3(2.0f));
    ExpectNear(c.GetPosition(), {5, 0, 0}); // (0,0,2)*2 turned a quarter to +x, plus (1,0,0)
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.GetLossyScale(), glm::vec3(2.0f));

    c.SetPosition({1, 0, 4});
    // The inverse of the parent's steps: (1,0,4) minus (1,0,0) is (0,0,4), turning back a quarter
    // gives (-4,0,0), and halving for the scale gives (-2,0,0).
    ExpectNear(c.GetLocalPosition(), {-2, 0, 0});
    ExpectNear(c.GetPosition(), {1, 0, 4});
    ExpectNear(p.InverseTransformPoint(c.GetPosition()), c.GetLocalPosition());
}

TEST(Transform, ReparentingKeepsTheWorldPlacement)
{
    World world;
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    a->GetTransform().SetPosition({3, 1, 2});
    a->GetTransform().SetEulerAngles({0, 45, 0});
    b->GetTransform().SetPosition({-1, 0, 5});
    b->GetTransform().SetEulerAngles({0, -30, 0});
    // Without a second argument the world placement is kept, so the local values must change:
    // under a parent turned by -30 degrees, a world yaw of 45 becomes a local yaw of 75.
    a->GetTransform().SetParent(&b->GetTransform());
    ExpectNear(a->GetTransform().GetPosition(), {3, 1, 2});
    ExpectNear(a->GetTransform().GetEulerAngles(), {0, 45, 0});
    // Only b is still a root, as a now hangs below it.
    EXPECT_EQ(world.GetRoots().size(), 1u);
    // A null parent makes the object a root again; only the root count is checked here, not the
    // placement.
    a->GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(world.GetRoots().size(), 2u);
}

TEST(Transform, LookAtPointsForwardAtTheTarget)
{
    World world;
    Transform& t = world.CreateObject("cam")->GetTransform();
    t.SetPosition({0, 10, -10});
    t.LookAt({0, 0, 0});
    ExpectNear(t.Forward(), glm::normalize(glm::vec3(0, -10, 10)));
    EXPECT_GT(t.Up().y, 0.0f);
    // The view direction has no x part, so right stays exactly +x; a roll or a mirrored basis
    // would show here.
    ExpectNear(t.Right(), {1, 0, 0});
}

} // namespace
} // namespace engine::test

namespace engine::test
{
namespace
{
TEST(Transform, RotationAndMatrixCachesInvalidateIndependently)
{
    World world;
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", parent);
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    c.SetLocalPosition({0, 0, 1});
    EXPECT_EQ(c.GetRotation(), glm::quat(1, 0, 0, 0)); // rotation read while the matrix is still stale
    p.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.GetPosition(), {1, 0, 0});
    (void)c.GetPosition(); // matrix clean, rotation clean
    // The reads after this turn come in the opposite order to those after the first, position
    // before direction. Refreshing one cache must not mark the other as fresh, whichever is read
    // first.
    p.SetLocalEulerAngles({0, 180, 0});
    ExpectNear(c.GetPosition(), {0, 0, -1});
    ExpectNear(c.Forward(), {0, 0, -1});
}
} // namespace
} // namespace engine::test
