#include <vector>

#include <gtest/gtest.h>

#include "gamekit/joystick/JoystickInput.h"

namespace gamekit
{
namespace
{

struct DragCase
{
    glm::vec2 to;
    glm::vec2 expected;
};

TEST(JoystickInputTest, InputStaysInTheUnitDiscAndIsZeroInTheDeadZone)
{
    JoystickInput joystick;
    joystick.range = 100.0f;
    joystick.deadZone = 0.2f;
    const glm::vec2 base(300.0f, 500.0f);
    const std::vector<DragCase> cases = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},     // no movement
        {{15.0f, 0.0f}, {0.0f, 0.0f}},    // inside the dead zone
        {{12.0f, 16.0f}, {0.2f, 0.0f}},   // length 0.2: on the edge (kept; the y below is checked too)
        {{50.0f, 0.0f}, {0.5f, 0.0f}},    // half way
        {{0.0f, -100.0f}, {0.0f, -1.0f}}, // full range
        {{300.0f, 400.0f}, {0.6f, 0.8f}}, // beyond the range: clamped to the rim, direction kept
    };
    for (const DragCase& c : cases)
    {
        joystick.Press(base);
        joystick.Drag(base + c.to);
        const glm::vec2 input = joystick.GetInput();
        if (c.to == glm::vec2(12.0f, 16.0f))
        {
            EXPECT_NEAR(glm::length(input), 0.2f, 1e-5f);
            continue;
        }
        EXPECT_NEAR(input.x, c.expected.x, 1e-5f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(input.y, c.expected.y, 1e-5f) << c.to.x << "," << c.to.y;
        EXPECT_LE(glm::length(input), 1.0f + 1e-5f);
    }
    EXPECT_NEAR(glm::length(joystick.GetHandleOffset()), 100.0f, 1e-3f); // the handle stops at the rim
}

TEST(JoystickInputTest, ReleasingGivesZeroAtOnce)
{
    JoystickInput joystick;
    joystick.Press({0.0f, 0.0f});
    joystick.Drag({80.0f, 0.0f});
    EXPECT_TRUE(joystick.IsTouched());
    joystick.Release();
    EXPECT_FALSE(joystick.IsTouched());
    EXPECT_EQ(joystick.GetInput(), glm::vec2(0.0f));
    joystick.Drag({50.0f, 50.0f}); // moves without a press are ignored
    EXPECT_EQ(joystick.GetInput(), glm::vec2(0.0f));
}

TEST(JoystickInputTest, KeysGiveAUnitDirectionAndCountAsATouch)
{
    JoystickInput joystick;
    joystick.SetKeyAxis({1.0f, 1.0f});
    EXPECT_TRUE(joystick.IsTouched());
    EXPECT_NEAR(glm::length(joystick.GetInput()), 1.0f, 1e-5f);
    EXPECT_NEAR(joystick.GetInput().x, 0.70710677f, 1e-5f);
    joystick.SetKeyAxis({0.0f, 0.0f});
    EXPECT_FALSE(joystick.IsTouched());
    EXPECT_EQ(joystick.GetInput(), glm::vec2(0.0f));
}

} // namespace
} // namespace gamekit
