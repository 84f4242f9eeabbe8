#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace game
{

class PlayInput;

/// Plays the playground by itself (`--scene playground --autoplay`), through the joystick as a player
/// would: it steers to the nearest prop still standing, taking the path when that prop is on the other
/// field, and gives up on a prop for a while when it has not got it in `GIVE_UP_SECONDS`. With nothing
/// left it lets go.
class PlaygroundPilot
{
public:
    static constexpr double GIVE_UP_SECONDS = 4.0;
    static constexpr double SKIP_SECONDS = 6.0;

    explicit PlaygroundPilot(PlayInput& input) : input(input) {}

    /// One decision, before a frame at game time `now`.
    void Update(double now);
    /// Where a hole at `hole` heads for `target` (both (x, z)): the target itself on the same field,
    /// otherwise the path's line first.
    static glm::vec2 Waypoint(const glm::vec2& hole, const glm::vec2& target);

private:
    struct Skipped
    {
        glm::vec2 at;
        double until;
    };

    bool IsSkipped(const glm::vec2& at, double now) const;

    PlayInput& input;
    glm::vec2 target{0.0f};
    bool hasTarget = false;
    double targetSince = 0.0;
    std::vector<Skipped> skipped;
    bool holding = false;
};

} // namespace game
