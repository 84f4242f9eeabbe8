#include "game/ground/PlaygroundPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/records/PlayInput.h"
#include "game/ground/GroundGenerator.h"
#include "game/ground/Playground.h"

namespace game
{
namespace
{
// Which part of the playground a point's z lies on: 0 first field, 1 the path, 2 second field.
int Part(float z)
{
    if (z <= GroundGenerator::PLAYGROUND_HEIGHT)
        return 0;
    return z < GroundGenerator::SECOND_FIELD_Z ? 1 : 2;
}
// Two props this close are the same one (a prop rolls a little while it settles).
constexpr float SAME_PROP = 0.25f;
} // namespace

glm::vec2 PlaygroundPilot::Waypoint(const glm::vec2& hole, const glm::vec2& target)
{
    const int from = Part(hole.y);
    const int to = Part(target.y);
    const float centre = GroundGenerator::PlaygroundCenter();
    if (from == to)
        return target;
    // On the path the hole keeps to its line: heading for the target's side is enough.
    if (from == 1)
        return glm::vec2(centre, to == 0 ? 0.0f : 100.0f);
    // From a field: onto the path's line a little before the field's end, then along it.
    const float lineZ = from == 0 ? GroundGenerator::PLAYGROUND_HEIGHT - 0.8f : GroundGenerator::SECOND_FIELD_Z + 0.8f;
    if (std::abs(hole.x - centre) > 0.05f)
        return glm::vec2(centre, lineZ);
    return glm::vec2(centre, to > from ? 100.0f : 0.0f);
}

bool PlaygroundPilot::IsSkipped(const glm::vec2& at, double now) const
{
    for (const Skipped& skip : skipped)
        if (skip.until > now && glm::distance(skip.at, at) < SAME_PROP)
            return true;
    return false;
}

void PlaygroundPilot::Update(double now)
{
    Playground* playground = Playground::instance;
    if (!playground)
        return;
    const glm::vec3 hole3 = playground->HolePosition();
    const glm::vec2 hole(hole3.x, hole3.z);
    if (hasTarget && now - targetSince > GIVE_UP_SECONDS)
    {
        skipped.push_back({target, now + SKIP_SECONDS});
        hasTarget = false;
    }
    // The nearest standing prop not given up on; the current one while it still stands.
    float best = std::numeric_limits<float>::max();
    glm::vec2 choice(0.0f);
    bool found = false;
    bool currentStands = false;
    for (const glm::vec3& prop : playground->RemainingProps())
    {
        const glm::vec2 at(prop.x, prop.z);
        if (prop.y < -0.05f)
            continue; // already falling
        if (hasTarget && glm::distance(at, target) < SAME_PROP)
        {
            currentStands = true;
            target = at;
        }
        if (IsSkipped(at, now))
            continue;
        const float distance = glm::distance(at, hole) + (Part(at.y) != Part(hole.y) ? 20.0f : 0.0f);
        if (distance < best)
        {
            best = distance;
            choice = at;
            found = true;
        }
    }
    if (!currentStands)
    {
        hasTarget = found;
        target = choice;
        targetSince = now;
    }
    if (!hasTarget)
    {
        if (holding)
            input.ReleaseJoystick();
        holding = false;
        return;
    }
    const glm::vec2 toward = Waypoint(hole, target) - hole;
    const float length = glm::length(toward);
    // Full deflection far away, easing in over the last half unit so the hole stops over the prop.
    const glm::vec2 deflection = length > 1e-4f ? toward / length * std::min(1.0f, 0.2f + length * 1.6f) : glm::vec2(0.0f);
    input.HoldJoystick(deflection);
    holding = true;
}

} // namespace game
