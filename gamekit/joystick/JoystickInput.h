#pragma once

#include <glm/glm.hpp>

namespace gamekit
{

/// The sums of the on-screen joystick, free of any user interface: where the finger went down (the
/// base), where it is now, and the input that makes: the offset from the base divided by the range,
/// kept inside the unit disc, and 0 within the dead zone. Keys (arrows, WASD) give a unit input
/// in their direction while held and count as a touch.
class JoystickInput
{
public:
    /// How far from the base the handle may go, in the units of the positions given (pixels).
    float range = 100.0f;
    /// Inputs shorter than this (a fraction of the range) read as 0.
    float deadZone = 0.1f;

    /// The finger went down here: the base moves under it.
    void Press(const glm::vec2& point);
    /// The finger moved (ignored unless pressed).
    void Drag(const glm::vec2& point);
    /// The finger went up.
    void Release();
    /// The keyboard's direction this frame, each axis −1, 0 or 1 (y up); zero when no key is held.
    void SetKeyAxis(const glm::vec2& axis);

    /// The input: in the unit disc, y up, 0 inside the dead zone and when nothing touches.
    glm::vec2 GetInput() const;
    /// True while a finger is down or a direction key is held.
    bool IsTouched() const { return pressed || keyHeld; }
    /// True while a finger (not a key) is down.
    bool IsPressed() const { return pressed; }
    /// Where the handle is drawn relative to the base (kept within the range).
    glm::vec2 GetHandleOffset() const;
    const glm::vec2& GetBase() const { return base; }

private:
    glm::vec2 base{0.0f};
    glm::vec2 current{0.0f};
    glm::vec2 keyAxis{0.0f};
    bool pressed = false;
    bool keyHeld = false;
};

} // namespace gamekit
