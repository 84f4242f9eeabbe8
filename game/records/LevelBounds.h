#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/records/PropPlacement.h"

namespace game
{

/// The rectangle of a level on the ground: the extreme x and z of its placements. The y pair holds
/// world z, since the level lies in the ground plane x–z.
struct LevelBounds
{
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;

    /// How far the hole's spawn point lies in front of the nearest placement, besides one hole radius.
    static constexpr float SPAWN_GAP = 3.0f;
    /// The ground's inner square reaches this many times the farthest placement coordinate.
    static constexpr float GROUND_SCALE = 1.5f;

    /// The rectangle of the placements' x and z; the list must not be empty.
    static LevelBounds FromPlacements(const std::vector<PropPlacement>& placements);

    /// The largest of |minX|, |maxX|, |minY|, |maxY|.
    float MaxAbsCoord() const;
    /// (x, z) of the middle of the rectangle.
    glm::vec2 Center() const;
    /// (x extent, z extent) of the rectangle.
    glm::vec2 Size() const;
    /// The hole's start: on x = 0, SPAWN_GAP plus one hole radius in front of the nearest placement.
    glm::vec3 SpawnPosition(float holeRadius) const;
    /// Half the side of the ground's inner square built for this level: GROUND_SCALE × MaxAbsCoord().
    float GroundHalfSize() const;

    /// True when a hole of `holeRadius` stays inside a ground square of half side `groundHalfSize`
    /// everywhere it can go in this level: x within [minX, maxX], z from the spawn point
    /// (minY − radius − SPAWN_GAP) to maxY, and the spawn point itself on x = 0.
    bool HoleStaysInside(float groundHalfSize, float holeRadius) const;
};

} // namespace game
