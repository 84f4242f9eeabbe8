/*
 * Stores the press point, the current point and the key direction, and works out the input from
 * them on each call, with a finger taking precedence over keys.
 */
#include "gamekit/joystick/JoystickInput.h"

namespace gamekit
{
namespace
{
glm::vec2 InsideUnitDisc(const glm::vec2& v)
{
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}
} // namespace

void JoystickInput::Press(const glm::vec2& point)
{
    pressed = true;
    base = point;
    current = point;
}

void JoystickInput::Drag(const glm::vec2& point)
{
    if (pressed)
        current = point;
}

void JoystickInput::Release()
{
    pressed = false;
    current = base;
}

void JoystickInput::SetKeyAxis(const glm::vec2& axis)
{
    keyAxis = axis;
    // This flag also guards the normalize in GetInput, which has no valid result for a zero
    // vector.
    keyHeld = axis.x != 0.0f || axis.y != 0.0f;
}

glm::vec2 JoystickInput::GetHandleOffset() const
{
    if (!pressed || range <= 0.0f)
        return glm::vec2(0.0f);
    // With range 100, an offset of (300, 400) becomes (3, 4), is shortened to (0.6, 0.8) and puts
    // the handle at (60, 80).
    return InsideUnitDisc((current - base) / range) * range;
}

glm::vec2 JoystickInput::GetInput() const
{
    glm::vec2 input(0.0f);
    if (pressed && range > 0.0f)
        input = InsideUnitDisc((current - base) / range);
    else if (keyHeld)
        input = glm::normalize(keyAxis);
    if (glm::length(input) < deadZone)
        return glm::vec2(0.0f);
    return input;
}

} // namespace gamekit
