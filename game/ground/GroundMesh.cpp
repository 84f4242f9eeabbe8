/*
 * Builds the flat ground as separate pieces: four outer strips, and four quadrants that meet
 * around a round hole. Each piece has a visible surface at y = 0 and a collider, which is that
 * surface doubled at a lower depth and joined by walls. The static builders fill vectors given by
 * the caller; BuildStrip, BuildAroundHole and Set run them on the object's own vectors. For
 * quadrants the collider's opening is made slightly wider than the visible hole, so its outline is
 * built separately.
 */
#include "game/ground/GroundMesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace game
{

namespace
{

constexpr float HALF_PI = 1.57079632679489661923f;

glm::vec3 Flat(float x, float z)
{
    return glm::vec3(x, 0.0f, z);
}

// Turning about +y by `angle` radians, positive angles taking forward towards right.
glm::vec3 Turn(const glm::vec3& direction, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return glm::vec3(direction.x * c + direction.z * s, direction.y, -direction.x * s + direction.z * c);
}

} // namespace

GroundMesh::GroundMesh(GroundPiece piece) : piece(piece) {}

int GroundMesh::ClampResolution(int holeResolution)
{
    return std::max(holeResolution, MIN_HOLE_RESOLUTION);
}

// The largest coordinate sets both halves, so the area is a square centred on the origin even when
// the level is longer one way.
glm::vec2 GroundMesh::HalfSizeFor(const LevelBounds& bounds)
{
    return glm::vec2(1.0f, 1.0f) * bounds.MaxAbsCoord() * LevelBounds::GROUND_SCALE;
}

bool GroundMesh::IsQuadrant(GroundPiece piece)
{
    return piece == GroundPiece::TopLeft || piece == GroundPiece::TopRight || piece == GroundPiece::BottomRight ||
           piece == GroundPiece::BottomLeft;
}

// The top and bottom strips span only the inner width, while the left and right ones extend past
// both ends and fill the corners, so the four neither overlap nor leave gaps. Each case lists its
// corners in the same turning direction, which lets all of them share one pair of triangles.
void GroundMesh::BuildOuterStrip(GroundPiece piece, const glm::vec2& halfSize, std::vector<glm::vec3>& vertices,
                                 std::vector<uint32_t>& triangles)
{
    assert(!IsQuadrant(piece));
    const float hx = halfSize.x;
    const float hz = halfSize.y;
    const float w = STRIP_WIDTH;
    vertices.clear();
    switch (piece)
    {
    case GroundPiece::Top:
        vertices.insert(vertices.end(), {Flat(-hx, hz), Flat(-hx, hz + w), Flat(hx, hz + w), Flat(hx, hz)});
        break;
    case GroundPiece::Bottom:
        vertices.insert(vertices.end(), {Flat(-hx, -w - hz), Flat(-hx, -hz), Flat(hx, -hz), Flat(hx, -w - hz)});
        break;
    case GroundPiece::Right:
        vertices.insert(vertices.end(),
                        {Flat(hx, -w - hz), Flat(hx, hz + w), Flat(hx + w, hz + w), Flat(hx + w, -w - hz)});
        break;
    case GroundPiece::Left:
        vertices.insert(vertices.end(),
                        {Flat(-w - hx, -w - hz), Flat(-w - hx, hz + w), Flat(-hx, hz + w), Flat(-hx, -w - hz)});
        break;
    default:
        break;
    }
    triangles.assign({0, 1, 2, 0, 2, 3});
}

// Vertices 0 to 2 are the outer corners and the arc follows from 3 to holeResolution + 3. Corners
// 0 and 2 lie level with the hole's centre, so neighbouring quadrants share their edges. With a
// radius of 0 the arc shrinks to the centre and the first two triangles cover the whole rectangle.
void GroundMesh::BuildQuadrant(GroundPiece piece, const glm::vec2& halfSize, const glm::vec3& holePosition,
                               float holeRadius, int holeResolution, std::vector<glm::vec3>& vertices,
                               std::vector<uint32_t>& triangles)
{
    assert(IsQuadrant(piece));
    assert(holeResolution >= 1);
    // The hole's height is ignored, which keeps the surface at y = 0.
    const glm::vec3 p(holePosition.x, 0.0f, holePosition.z);
    const float hx = halfSize.x;
    const float hz = halfSize.y;
    const glm::vec3 left(-1.0f, 0.0f, 0.0f);
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    const glm::vec3 back(0.0f, 0.0f, -1.0f);

    glm::vec3 start;
    glm::vec3 end;
    vertices.clear();
    switch (piece)
    {
    case GroundPiece::TopLeft:
        vertices.insert(vertices.end(), {Flat(-hx, p.z), Flat(-hx, hz), Flat(p.x, hz)});
        start = left;
        end = forward;
        break;
    case GroundPiece::TopRight:
        vertices.insert(vertices.end(), {Flat(p.x, hz), Flat(hx, hz), Flat(hx, p.z)});
        start = forward;
        end = right;
        break;
    case GroundPiece::BottomRight:
        vertices.insert(vertices.end(), {Flat(hx, p.z), Flat(hx, -hz), Flat(p.x, -hz)});
        start = right;
        end = back;
        break;
    default:
        vertices.insert(vertices.end(), {Flat(p.x, -hz), Flat(-hx, -hz), Flat(-hx, p.z)});
        start = back;
        end = left;
        break;
    }

    // The arc's end points are written from the axis directions so that neighbouring pieces meet exactly.
    const int r = holeResolution;
    vertices.push_back(p + holeRadius * start);
    for (int k = 1; k < r; ++k)
    {
        vertices.push_back(p + holeRadius * Turn(start, HALF_PI * static_cast<float>(k) / static_cast<float>(r)));
    }
    vertices.push_back(p + holeRadius * end);

    const uint32_t last = static_cast<uint32_t>(r) + 3;
    triangles.clear();
    triangles.insert(triangles.end(), {0, 1, 3, 1, 2, last});
    // The arc fans out from outer corner 1. For a resolution of 4, last is 7 and this adds four
    // triangles, from 3, 1, 4 to 6, 1, 7.
    for (uint32_t h = 3; h + 1 <= last; ++h)
    {
        triangles.insert(triangles.end(), {h, 1, h + 1});
    }
}

// The output vectors must not be the input ones, since they are cleared before the input is read
// in full. The vertices must run in order around the outline, because walls are raised between
// consecutive ones.
void GroundMesh::BuildCollider(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& triangles,
                               std::vector<glm::vec3>& colliderVertices, std::vector<uint32_t>& colliderTriangles,
                               Outline shape)
{
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    colliderVertices.clear();
    colliderVertices.reserve(2 * static_cast<std::size_t>(n));
    colliderVertices.insert(colliderVertices.end(), vertices.begin(), vertices.end());
    for (const glm::vec3& vertex : vertices)
    {
        colliderVertices.push_back(vertex - glm::vec3(0.0f, COLLIDER_DEPTH, 0.0f));
    }

    colliderTriangles.clear();
    colliderTriangles.reserve(2 * triangles.size() + 6 * static_cast<std::size_t>(n));
    colliderTriangles.insert(colliderTriangles.end(), triangles.begin(), triangles.end());
    for (const uint32_t index : triangles)
    {
        // Vertex i has its lowered copy at i + n, so shifting the indices repeats the surface at
        // the bottom.
        colliderTriangles.push_back(index + n);
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t a = i == 0 ? n - 1 : i - 1;
        // A quadrant's outline in vertex order crosses the piece from its inner corner to the arc's start
        // and from the arc's end back to vertex 0; walls there would stand in the opening of a large hole.
        if (shape == Outline::Quadrant && ((a == 2 && i == 3) || (a == n - 1 && i == 0)))
        {
            continue;
        }
        // Two triangles per wall. A strip of four vertices with all its walls comes to 6 + 6 + 24
        // = 36 indices, the amount reserved above.
        colliderTriangles.insert(colliderTriangles.end(), {a, a + n, i + n, a, i + n, i});
    }
}

void GroundMesh::BuildStrip(const glm::vec2& halfSize)
{
    BuildOuterStrip(piece, halfSize, vertices, triangles);
    BuildCollider(vertices, triangles, colliderVertices, colliderTriangles);
}

void GroundMesh::BuildAroundHole(const glm::vec2& halfSize, const glm::vec3& holePosition, float holeRadius,
                                 int holeResolution)
{
    BuildQuadrant(piece, halfSize, holePosition, holeRadius, holeResolution, vertices, triangles);
    // Same topology as the surface: the triangles written here are replaced by the collider's own.
    BuildQuadrant(piece, halfSize, holePosition, ColliderRadius(holeRadius, holeResolution), holeResolution,
                  colliderOutline, colliderTriangles);
    // Uses the surface's triangles, because colliderTriangles is this call's output and is cleared
    // first.
    BuildCollider(colliderOutline, triangles, colliderVertices, colliderTriangles, Outline::Quadrant);
}

// Expects a resolution of at least 1, as it divides by it. A closed hole returns 0 before any
// slack is added, so the collider closes too.
float GroundMesh::ColliderRadius(float holeRadius, int holeResolution)
{
    if (holeRadius <= 0.0f)
    {
        return 0.0f;
    }
    // The flat sides of a quarter circle of n segments come as close as cos(45° / n) of its radius.
    const float closest = std::cos(0.785398163f / static_cast<float>(holeResolution));
    // Dividing by the cosine pushes the arc's corners out until the middle of each flat side
    // reaches the widened radius. With 4 segments the cosine is about 0.981, so the radius grows
    // by about 2 percent beyond the slack.
    return (holeRadius * (1.0f + OPENING_SLACK_PER_RADIUS) + OPENING_SLACK) / closest;
}

// Takes ready-made geometry in place of a built piece and derives the collider from it, so
// BuildCollider's rule on vertex order applies to the caller's list.
void GroundMesh::Set(const std::vector<glm::vec3>& newVertices, const std::vector<uint32_t>& newTriangles)
{
    vertices = newVertices;
    triangles = newTriangles;
    BuildCollider(vertices, triangles, colliderVertices, colliderTriangles);
}

} // namespace game
