/*
 * Generates the hole's wall as plain vertex and index lists. Init fixes the number of ring points
 * and builds at once; later radius changes run Build again with that count, so Init must come
 * first.
 */
#include "game/ground/VoidMesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace game
{

int VoidMesh::PointsCountFor(int holeResolution)
{
    return std::max(holeResolution, 1) * 4;
}

void VoidMesh::Build(int pointsCount, float radius, std::vector<glm::vec3>& refPoints,
                     std::vector<glm::vec3>& vertices, std::vector<uint32_t>& triangles)
{
    assert(pointsCount >= 3);
    constexpr float TWO_PI = 6.28318530717958647692f;
    const uint32_t c = static_cast<uint32_t>(pointsCount);

    refPoints.clear();
    vertices.clear();
    for (uint32_t i = 0; i < c; ++i)
    {
        // Forward turned towards right: (sin θ, 0, cos θ).
        const float angle = TWO_PI * static_cast<float>(i) / static_cast<float>(c);
        const glm::vec3 point(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius);
        refPoints.push_back(point);
        vertices.push_back(point);
        vertices.push_back(point + glm::vec3(0.0f, -DEPTH, 0.0f));
    }

    triangles.clear();
    for (uint32_t i = 1; i < c; ++i)
    {
        // `a` is the bottom vertex of the previous ring point. For i = 1 it is 1, giving triangles
        // (1, 0, 3) and (3, 0, 2).
        const uint32_t a = 2 * i - 1;
        triangles.insert(triangles.end(), {a, a - 1, a + 2, a + 2, a - 1, a + 1});
    }
    // Joins the last point to the first: with 4 points, (7, 6, 1) and (1, 6, 0).
    triangles.insert(triangles.end(), {2 * c - 1, 2 * c - 2, 1, 1, 2 * c - 2, 0});
}

void VoidMesh::Init(int holeResolution, float radius)
{
    pointsCount = PointsCountFor(holeResolution);
    OnRadiusChanged(radius);
}

void VoidMesh::OnRadiusChanged(float radius)
{
    assert(pointsCount > 0);
    Build(pointsCount, radius, refPoints, vertices, triangles);
}

} // namespace game
