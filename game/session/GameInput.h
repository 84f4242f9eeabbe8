#pragma once

#include <string>

#include <glm/glm.hpp>

#include "game/records/PlayInput.h"

namespace engine
{
class World;
}

namespace game
{

/// Plays into the running game as a finger would: the joystick is held by a pointer that goes down on
/// a free spot of the joystick's area and moves by the deflection asked; taps and presses go to UI
/// objects by path. Events enter the engine's input layer, so they reach the game at the start of the
/// next frame like a real touch. Call Input::BeginFrame before each frame's calls.
class GameInput : public PlayInput
{
public:
    /// The finger that holds the joystick (taps use the UI system's own pointer).
    static constexpr int JOYSTICK_FINGER = 7;

    explicit GameInput(engine::World& world) : world(world) {}

    /// See PlayInput.
    void HoldJoystick(const glm::vec2& input) override;
    void ReleaseJoystick() override;
    bool Tap(const std::string& path) override;
    bool Press(const std::string& path) override;
    void Unpress() override;

    /// True while the joystick finger is down.
    bool IsHoldingJoystick() const { return holding; }

private:
    bool FindFreeSpot(glm::vec2& spot) const;

    engine::World& world;
    bool holding = false;
    glm::vec2 base{0.0f};
    glm::vec2 last{0.0f};
};

} // namespace game
