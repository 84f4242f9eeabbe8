#pragma once

#include <string>

#include <glm/glm.hpp>

namespace game
{

/// What a player can do to the game, as scripted runs and the autoplayer do it: hold the on-screen
/// joystick at a deflection, tap or hold a UI object by its path. The game's own implementation
/// (GameInput) drives the real joystick and UI; tests may record the calls instead.
class PlayInput
{
public:
    virtual ~PlayInput() = default;

    /// Touches the joystick (when not yet touched) and holds it at `input`, a point of the unit disc.
    virtual void HoldJoystick(const glm::vec2& input) = 0;
    /// Lifts the finger off the joystick.
    virtual void ReleaseJoystick() = 0;
    /// Presses and releases the UI object at `path` ("Canvas/MainMenu/UpgradeHoleSize"); false when no
    /// active object there takes taps.
    virtual bool Tap(const std::string& path) = 0;
    /// Presses the UI object at `path` and keeps it pressed until Unpress; false when nothing takes it.
    virtual bool Press(const std::string& path) = 0;
    /// Releases what Press pressed.
    virtual void Unpress() = 0;
};

} // namespace game
