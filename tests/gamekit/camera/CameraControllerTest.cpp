/*
 * Checks where the camera controller puts its camera: at the target's position plus the current
 * placement's offset times a shared multiplier. The fixture gives three placements and a target,
 * then each test moves something, ticks whole frames of 1/60 s and reads the result. Multiplier,
 * camera type and target are set through static calls, while placements and blend settings belong
 * to the component.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gamekit/camera/CameraController.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class CameraControllerTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        GamekitFixture::SetUp();
        hole = engine::SceneObject::Create("Hole");
        camera = engine::SceneObject::Create("Main Camera")->AddComponent<CameraController>();
        camera->cases[0] = {{0.0f, 10.0f, -10.0f}, {45.0f, 0.0f, 0.0f}};
        camera->cases[1] = {{0.0f, 20.0f, -20.0f}, {50.0f, 0.0f, 0.0f}};
        camera->cases[2] = {{0.0f, 8.0f, -16.0f}, {30.0f, 0.0f, 0.0f}};
        camera->transitionDuration = 0.5f;
        // With linear easing half the time is half the way, which the midpoint checks rely on.
        camera->transitionEase = Ease::Linear;
        CameraController::SetMainTarget(&hole->GetTransform());
        RunFrames(1);
    }
    glm::vec3 CameraPosition() const { return camera->GetTransform().GetPosition(); }

    engine::SceneObject* hole = nullptr;
    CameraController* camera = nullptr;
};

TEST_F(CameraControllerTest, FollowsTheTargetAtTheScaledOffset)
{
    hole->GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
    CameraController::SetOffsetMultiplier(1.5f);
    RunFrames(1);
    // The offset (0, 10, -10) times 1.5 is (0, 15, -15); added to the target at (3, 0, 4) it gives
    // (3, 15, -11).
    EXPECT_NEAR(glm::length(CameraPosition() - glm::vec3(3.0f, 15.0f, -11.0f)), 0.0f, 1e-4f);
}

TEST_F(CameraControllerTest, OffsetMultiplierTweenIsReadableOnTheWay)
{
    TweenCase tween = CameraController::DoOffsetMultiplier(2.0f, 0.5f, Ease::Linear);
    // 15 frames are 0.25 s, half of the tween, so the multiplier is halfway from 1 to 2.
    RunFrames(15);
    EXPECT_NEAR(CameraController::GetOffsetMultiplier(), 1.5f, 1e-4f);
    RunFrames(15);
    EXPECT_FLOAT_EQ(CameraController::GetOffsetMultiplier(), 2.0f);
    EXPECT_TRUE(tween.IsCompleted());
    // A zero duration sets the value immediately and returns a tween that is not valid.
    EXPECT_FALSE(CameraController::DoOffsetMultiplier(0.5f, 0.0f).IsValid()); // at once
    EXPECT_FLOAT_EQ(CameraController::GetOffsetMultiplier(), 0.5f);
}

TEST_F(CameraControllerTest, ModeChangeBlendsToTheNewPlacement)
{
    CameraController::SetCameraType(CameraType::Gameplay);
    EXPECT_EQ(CameraController::GetCameraType(), CameraType::Gameplay);
    RunFrames(15); // half of the blend
    // Height blends from 10 in the first placement to 20 in the second, so it is 15 halfway.
    EXPECT_NEAR(CameraPosition().y, 15.0f, 1e-3f);
    RunFrames(15);
    EXPECT_NEAR(CameraPosition().y, 20.0f, 1e-3f);
    EXPECT_NEAR(camera->GetTransform().GetEulerAngles().x, 50.0f, 1e-2f);
}

TEST(CameraMathTest, PositionIsTargetPlusScaledOffset)
{
    EXPECT_EQ(CameraController::ComputePosition({1, 0, 1}, {0, 10, -10}, 2.0f), glm::vec3(1, 20, -19));
}

} // namespace
} // namespace gamekit
