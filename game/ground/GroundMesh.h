#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/records/LevelBounds.h"

namespace game
{

/// The eight pieces the ground is made of: four fixed outer strips framing a square round the level, and
/// four quadrant pieces that fill the square up to the hole's circle.
enum class GroundPiece
{
    Top = 0,
    Bottom = 1,
    Right = 2,
    Left = 3,
    TopLeft = 4,
    TopRight = 5,
    BottomRight = 6,
    BottomLeft = 7,
};

/// The geometry of one ground piece: its flat surface at y = 0 and the collider made from it, which is the
/// surface extruded COLLIDER_DEPTH downwards so that props rest on the ground everywhere except over the
/// opening. Pure geometry with no engine in it: the ground component keeps one of these per piece, calls
/// BuildStrip once (outer strips) or BuildAroundHole every frame (quadrants), and copies the four lists
/// into its render mesh and mesh collider. The lists are reused between builds, so a frame allocates
/// nothing once the first build has sized them.
///
/// World axes: x to the right, z forward (away from the camera), y up; pairs below are (x, z).
class GroundMesh
{
public:
    /// Width of the frame of outer strips round the inner square.
    static constexpr float STRIP_WIDTH = 100.0f;
    /// How far the collider reaches below the surface.
    static constexpr float COLLIDER_DEPTH = 10.0f;
    /// The collider's opening is wider than the drawn one by this much and this share of the radius
    /// (beyond the circle, which the
    /// collider's flat sides then nowhere cut into): what fits the drawn opening falls through it, the
    /// physics' contact margin of the props included.
    static constexpr float OPENING_SLACK = 0.01f;
    static constexpr float OPENING_SLACK_PER_RADIUS = 0.02f;
    /// The radius of the collider's arc round a drawn opening of `holeRadius`.
    static float ColliderRadius(float holeRadius, int holeResolution);
    /// The fewest segments a quarter circle of the opening may have.
    static constexpr int MIN_HOLE_RESOLUTION = 4;

    /// A piece of the given kind with nothing built yet.
    explicit GroundMesh(GroundPiece piece);

    /// The segments per quarter circle that a requested resolution gives: at least MIN_HOLE_RESOLUTION.
    static int ClampResolution(int holeResolution);
    /// Half the side of the inner square for a level, in x and z: (1, 1) × 1.5 × its farthest coordinate.
    static glm::vec2 HalfSizeFor(const LevelBounds& bounds);
    /// True for the four pieces round the hole.
    static bool IsQuadrant(GroundPiece piece);

    /// The surface of an outer strip: four corners and triangles (0, 1, 2), (0, 2, 3).
    static void BuildOuterStrip(GroundPiece piece, const glm::vec2& halfSize, std::vector<glm::vec3>& vertices,
                                std::vector<uint32_t>& triangles);
    /// The surface of a quadrant piece round the hole at `holePosition` (its y is ignored) with
    /// `holeRadius` and `holeResolution` segments per quarter circle (already clamped): resolution + 4
    /// vertices (the piece's three outer points, then the arc from its start to its end direction) and
    /// resolution + 2 triangles. The hole must keep inside the square, or the piece folds over itself.
    static void BuildQuadrant(GroundPiece piece, const glm::vec2& halfSize, const glm::vec3& holePosition,
                              float holeRadius, int holeResolution, std::vector<glm::vec3>& vertices,
                              std::vector<uint32_t>& triangles);
    /// How the vertex order of a surface runs round it: along its edges (a strip), or round a quadrant
    /// piece, whose order also crosses it twice (vertex 2 to the arc's start, the arc's end to vertex 0).
    enum class Outline
    {
        Edges,
        Quadrant,
    };
    /// The collider of a surface: its n vertices and the same n moved down by COLLIDER_DEPTH; its triangles,
    /// the same triangles on the lower copy, then two side-wall triangles for each edge of the vertex
    /// outline (vertex order, wrapping from the last vertex to the first), less a quadrant's two crossings.
    static void BuildCollider(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& triangles,
                              std::vector<glm::vec3>& colliderVertices, std::vector<uint32_t>& colliderTriangles,
                              Outline shape = Outline::Edges);

    /// Builds this outer strip for an inner square of `halfSize`.
    void BuildStrip(const glm::vec2& halfSize);
    /// Rebuilds this quadrant piece round the hole (see BuildQuadrant); the collider's arc is the wider
    /// ColliderRadius.
    void BuildAroundHole(const glm::vec2& halfSize, const glm::vec3& holePosition, float holeRadius,
                         int holeResolution);
    /// Replaces the surface and rebuilds the collider from it.
    void Set(const std::vector<glm::vec3>& newVertices, const std::vector<uint32_t>& newTriangles);

    GroundPiece Piece() const { return piece; }
    /// The render surface.
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Triangles() const { return triangles; }
    /// The collider mesh.
    const std::vector<glm::vec3>& ColliderVertices() const { return colliderVertices; }
    const std::vector<uint32_t>& ColliderTriangles() const { return colliderTriangles; }

private:
    GroundPiece piece;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
    std::vector<glm::vec3> colliderVertices;
    std::vector<uint32_t> colliderTriangles;
    std::vector<glm::vec3> colliderOutline; // the quadrant round the collider's wider arc
};

} // namespace game
