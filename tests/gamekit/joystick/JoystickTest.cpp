/*
 * Drives the joystick from outside, with pointer events sent to the UI system and key events
 * injected into the input layer, and reads back its direction and touched state. Pointer positions
 * are in screen pixels, which the canvas maps one to one, so a range of 100 means 100 pixels. The
 * touch event is counted by a subscription held in the fixture, and frames are run between events
 * and the reading of the input.
 */
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/joystick/Joystick.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

// A full-screen joystick area on an 800 × 600 overlay, one canvas unit per pixel.
class JoystickTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        GamekitFixture::SetUp();
        // Key state lives in static input, so it is cleared both before and after a test; a key
        // left held would count as a touch in the next one.
        engine::Input::Reset();
        engine::Device::SetScreenSize(800, 600);
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* area = engine::SceneObject::Create("Joystick", canvas);
        auto* rect = area->AddComponent<engine::UiRect>();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        area->AddComponent<engine::UiImage>()->color = glm::vec4(0.0f); // invisible, takes touches
        joystick = area->AddComponent<Joystick>();
        joystick->range = 100.0f;
        joystick->deadZone = 0.1f;
        touched = engine::Subscription(Joystick::OnJoystickTouched(), [this] { ++touches; });
        // The components get their first frames before the UI system is fetched and pointer events
        // arrive.
        RunFrames(2);
        ui = &engine::UiSystem::Of(world);
    }
    void TearDown() override
    {
        engine::Input::Reset();
        GamekitFixture::TearDown();
    }
    Joystick* joystick = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::Subscription touched;
    int touches = 0;
};

TEST_F(JoystickTest, DraggingFromThePressGivesTheInput)
{
    EXPECT_EQ(Joystick::Instance(), joystick);
    ui->PointerDown(0, {400.0f, 300.0f});
    EXPECT_EQ(touches, 1);
    EXPECT_TRUE(joystick->IsTouched());
    ui->PointerMove(0, {430.0f, 300.0f});
    // The offset counts from the press, not from the previous move: (50, -50) over a range of 100
    // gives (0.5, 0.5). The sign of y flips because screen y grows downwards while input y grows
    // upwards.
    ui->PointerMove(0, {450.0f, 250.0f}); // right and up the screen
    RunFrames(1);
    EXPECT_NEAR(joystick->GetInput().x, 0.5f, 1e-3f);
    EXPECT_NEAR(joystick->GetInput().y, 0.5f, 1e-3f);
    ui->PointerMove(0, {800.0f, 300.0f}); // far beyond the range
    RunFrames(1);
    EXPECT_NEAR(glm::length(joystick->GetInput()), 1.0f, 1e-3f);
    ui->PointerUp(0, {800.0f, 300.0f});
    RunFrames(1);
    EXPECT_FALSE(joystick->IsTouched());
    EXPECT_EQ(joystick->GetInput(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, DisabledControlIgnoresTouchesAndReleases)
{
    ui->PointerDown(0, {400.0f, 300.0f});
    ui->PointerMove(0, {480.0f, 300.0f});
    RunFrames(1);
    // Disabling in the middle of a drag drops the touch and the input at once, without waiting for
    // a frame or for the pointer to lift.
    joystick->DisableControl();
    EXPECT_FALSE(joystick->IsTouched());
    EXPECT_EQ(joystick->GetInput(), glm::vec2(0.0f));
    ui->PointerUp(0, {480.0f, 300.0f});
    ui->PointerDown(0, {400.0f, 300.0f});
    EXPECT_EQ(touches, 1);
    // The pointer is lifted before control comes back, so the next press is a fresh one and raises
    // the count to 2.
    ui->PointerUp(0, {400.0f, 300.0f});
    joystick->EnableControl();
    ui->PointerDown(0, {400.0f, 300.0f});
    EXPECT_EQ(touches, 2);
}

TEST_F(JoystickTest, ArrowKeysAndWasdDriveIt)
{
    engine::Input::InjectKeyDown(engine::Key::W);
    RunFrames(1);
    EXPECT_EQ(touches, 1);
    EXPECT_TRUE(joystick->IsTouched());
    EXPECT_NEAR(joystick->GetInput().y, 1.0f, 1e-5f);
    // W and Left together give (-1, 1), scaled to unit length: 1 / √2 ≈ 0.7071 on both axes.
    engine::Input::InjectKeyDown(engine::Key::Left);
    RunFrames(1);
    EXPECT_NEAR(joystick->GetInput().x, -0.70710677f, 1e-5f);
    EXPECT_EQ(touches, 1); // one touch while keys stay held
    engine::Input::InjectKeyUp(engine::Key::W);
    engine::Input::InjectKeyUp(engine::Key::Left);
    RunFrames(1);
    EXPECT_FALSE(joystick->IsTouched());
}

} // namespace
} // namespace gamekit
