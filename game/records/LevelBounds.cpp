/*
 * Computes the rectangle around a level's placements and derives from it the hole's spawn point,
 * the ground size and whether the hole fits on the ground. The rectangle's Y values hold world z,
 * since the height of a placement is ignored.
 */
#include "game/records/LevelBounds.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace game
{

LevelBounds LevelBounds::FromPlacements(const std::vector<PropPlacement>& placements)
{
    // An empty level would leave the rectangle at ±infinity; the loader refuses such levels.
    assert(!placements.empty());
    glm::vec2 min(std::numeric_limits<float>::infinity());
    glm::vec2 max(-std::numeric_limits<float>::infinity());
    for (const PropPlacement& placement : placements)
    {
        min = glm::min(min, glm::vec2(placement.position.x, placement.position.z));
        max = glm::max(max, glm::vec2(placement.position.x, placement.position.z));
    }
    return LevelBounds{min.x, max.x, min.y, max.y};
}

float LevelBounds::MaxAbsCoord() const
{
    return std::max({std::abs(minX), std::abs(maxX), std::abs(minY), std::abs(maxY)});
}

glm::vec2 LevelBounds::Center() const
{
    return glm::vec2((maxX + minX) * 0.5f, (maxY + minY) * 0.5f);
}

glm::vec2 LevelBounds::Size() const
{
    return glm::vec2(maxX - minX, maxY - minY);
}

glm::vec3 LevelBounds::SpawnPosition(float holeRadius) const
{
    // Centre minus half the size is minY: for z from -10 to 20 that is 5 - 15 = -10. A hole of
    // radius 2 then spawns at -12 - SPAWN_GAP, with x at 0 rather than at the rectangle's centre.
    return glm::vec3(0.0f, 0.0f, Center().y - 0.5f * Size().y - holeRadius - SPAWN_GAP);
}

float LevelBounds::GroundHalfSize() const
{
    return MaxAbsCoord() * GROUND_SCALE;
}

bool LevelBounds::HoleStaysInside(float groundHalfSize, float holeRadius) const
{
    const float farthestX = std::max({std::abs(minX), std::abs(maxX), 0.0f});
    const float nearestZ = SpawnPosition(holeRadius).z;
    // The spawn point lies outside the rectangle, so its z must be counted as well.
    const float farthestZ = std::max({std::abs(nearestZ), std::abs(maxY), std::abs(minY)});
    return farthestX + holeRadius <= groundHalfSize && farthestZ + holeRadius <= groundHalfSize;
}

} // namespace game
