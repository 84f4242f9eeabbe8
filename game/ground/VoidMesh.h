#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace game
{

/// The geometry of the hole's inner wall: an open cylinder of the hole's radius reaching DEPTH below the
/// ground, in the hole's local frame (the wall moves with the hole). Pure geometry with no engine in it:
/// the wall component keeps one, calls Init once and OnRadiusChanged on every radius change, and copies
/// Vertices() and Triangles() into its mesh. No normals or texture coordinates: the wall's shader colours
/// it by depth.
class VoidMesh
{
public:
    /// How far the wall reaches below the ground.
    static constexpr float DEPTH = 10.0f;

    /// Ring points for a hole resolution: 4 per unit, and never fewer than 4, since a resolution below 1
    /// would give a wall whose closing triangles index vertices that do not exist.
    static int PointsCountFor(int holeResolution);

    /// The wall of `pointsCount` sides for `radius`: ring point i is forward (0, 0, 1) turned about +y by
    /// 360° × i / pointsCount (towards right, so the points run clockwise seen from above) times the
    /// radius; vertex 2i is point i at the ground and vertex 2i + 1 the same point DEPTH lower; two
    /// triangles join each point to the one before it, the last pair closing the ring.
    static void Build(int pointsCount, float radius, std::vector<glm::vec3>& refPoints,
                      std::vector<glm::vec3>& vertices, std::vector<uint32_t>& triangles);

    /// Takes the ring's point count from the hole resolution and builds the wall for `radius`.
    void Init(int holeResolution, float radius);
    /// Rebuilds the wall for a new radius with the same point count.
    void OnRadiusChanged(float radius);

    /// Number of ring points, 4 × the hole resolution.
    int PointsCount() const { return pointsCount; }
    /// The wall's top ring.
    const std::vector<glm::vec3>& RefPoints() const { return refPoints; }
    /// Two vertices per ring point, top and bottom interleaved.
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    /// Two triangles per ring point.
    const std::vector<uint32_t>& Triangles() const { return triangles; }

private:
    int pointsCount = 0;
    std::vector<glm::vec3> refPoints;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
};

} // namespace game
