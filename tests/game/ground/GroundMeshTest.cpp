/*
 * Pins down the geometry that GroundMesh produces for the ground round a round opening and for the
 * straight strips outside the square. A test makes one GroundMesh per GroundPiece, builds it with
 * BuildAroundHole or BuildStrip, and then reads back the vertex and index lists. A quadrant lists
 * its three outer vertices first and its arc from index 3 on, and the tiling checks rely on that
 * order. The collider tests read a second pair of lists filled by the same build call and compare
 * it with the drawn surface or with the opening.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/ground/GroundMesh.h"

namespace game
{
namespace
{

// Slack for positions that come from sines and cosines; points that must match exactly are
// compared with EXPECT_EQ instead.
constexpr float EPSILON = 1e-5f;

// Compares component by component, so a failure shows which axis is off, with the label telling
// which vertex it was.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, EPSILON) << what;
    EXPECT_NEAR(actual.y, expected.y, EPSILON) << what;
    EXPECT_NEAR(actual.z, expected.z, EPSILON) << what;
}

// Twice the signed area of a triangle seen from above, in (x, z).
float SignedArea(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    // With a at (0, 0), b at (1, 0) and c at (0, 1) this gives 1, and with b and c swapped -1, so
    // the sign tells the winding. Callers halve the absolute value to get the area.
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// The order goes once round the hole: the arc of one piece ends where the arc of the next begins.
// The tiling test compares neighbours by index, so reordering this list breaks it.
const GroundPiece QUADRANTS[] = {GroundPiece::TopLeft, GroundPiece::TopRight, GroundPiece::BottomRight,
                                 GroundPiece::BottomLeft};

TEST(GroundMesh, TopLeftPieceRoundAHoleAtTheOrigin)
{
    const glm::vec2 half(15.0f, 15.0f);
    GroundMesh piece(GroundPiece::TopLeft);
    // The hole sits at height 0.4, yet all the vertices below are expected at height 0: only its x
    // and z count.
    piece.BuildAroundHole(half, glm::vec3(0.0f, 0.4f, 0.0f), 1.0f, 5);

    const std::vector<glm::vec3>& v = piece.Vertices();
    // Three outer vertices plus resolution + 1 arc points: 3 + 6 = 9.
    ASSERT_EQ(v.size(), 9u);
    ExpectNear(v[0], glm::vec3(-15.0f, 0.0f, 0.0f), "vertex 0");
    ExpectNear(v[1], glm::vec3(-15.0f, 0.0f, 15.0f), "vertex 1, the square's corner");
    ExpectNear(v[2], glm::vec3(0.0f, 0.0f, 15.0f), "vertex 2");
    ExpectNear(v[3], glm::vec3(-1.0f, 0.0f, 0.0f), "arc start, left");
    for (int k = 1; k <= 4; ++k)
    {
        // Left turned by 18° × k towards forward.
        const float angle = glm::radians(18.0f * static_cast<float>(k));
        // A quarter circle in five steps makes 18° each; k = 1 gives about (-0.951, 0, 0.309).
        ExpectNear(v[static_cast<std::size_t>(3 + k)], glm::vec3(-std::cos(angle), 0.0f, std::sin(angle)), "arc point");
    }
    // The cosine of 90° in floats is a tiny number instead of 0, so an arc end left as computed
    // would fail this exact comparison and could miss the neighbour's arc start.
    EXPECT_EQ(v[8], glm::vec3(0.0f, 0.0f, 1.0f)) << "arc end written exactly";
    // The first two triangles tie the outer edges to the two arc ends, 3 and 8. The other five fan
    // out from the square's corner, vertex 1, one for each arc segment.
    EXPECT_EQ(piece.Triangles(),
              (std::vector<uint32_t>{0, 1, 3, 1, 2, 8, 3, 1, 4, 4, 1, 5, 5, 1, 6, 6, 1, 7, 7, 1, 8}));
}

// The four quadrant pieces fill the square up to the hole's polygon: no gaps, no overlaps, every
// triangle facing the same way, and neighbouring arcs meeting exactly.
TEST(GroundMesh, QuadrantsTileTheSquareAroundTheHole)
{
    const glm::vec2 half(20.0f, 20.0f);
    // Away from the origin, with x and z differing in size and sign, so that swapped axes or a
    // wrong sign would show.
    const glm::vec3 hole(3.5f, 0.0f, -6.25f);
    const float radius = 2.3f;
    const int resolution = 5;
    float total = 0.0f;
    float sign = 0.0f;
    std::vector<glm::vec3> arcStarts;
    std::vector<glm::vec3> arcEnds;
    for (const GroundPiece kind : QUADRANTS)
    {
        GroundMesh piece(kind);
        piece.BuildAroundHole(half, hole, radius, resolution);
        ASSERT_EQ(piece.Vertices().size(), static_cast<std::size_t>(resolution + 4));
        ASSERT_EQ(piece.Triangles().size(), static_cast<std::size_t>(3 * (resolution + 2)));
        const std::vector<glm::vec3>& v = piece.Vertices();
        const std::vector<uint32_t>& t = piece.Triangles();
        for (std::size_t i = 0; i < t.size(); i += 3)
        {
            const float area = SignedArea(v[t[i]], v[t[i + 1]], v[t[i + 2]]);
            // The first triangle sets the sign that the triangles of all four pieces must share.
            // The check is strict, so a triangle without area fails too.
            if (sign == 0.0f)
            {
                sign = area < 0.0f ? -1.0f : 1.0f;
            }
            EXPECT_GT(area * sign, 0.0f) << "triangle " << i / 3 << " of piece " << static_cast<int>(kind);
            total += std::abs(area) * 0.5f;
        }
        for (const glm::vec3& vertex : v)
        {
            EXPECT_EQ(vertex.y, 0.0f);
        }
        arcStarts.push_back(v[3]);
        arcEnds.push_back(v.back());
    }
    for (std::size_t i = 0; i < 4; ++i)
    {
        // The modulo closes the ring: the last piece's arc end is compared with the first piece's
        // start. Equality is exact because even a rounding difference would leave a crack.
        EXPECT_EQ(arcEnds[i], arcStarts[(i + 1) % 4]) << "piece " << i << " meets the next one";
    }
    const float sides = 4.0f * static_cast<float>(resolution);
    // Area of a regular polygon with 20 sides: 0.5 × 20 × 2.3² × sin 18° is about 16.35. The full
    // circle has about 16.62, so using it here would miss by more than the tolerance.
    const float polygon = 0.5f * sides * radius * radius * std::sin(2.0f * 3.14159265f / sides);
    EXPECT_NEAR(total, 4.0f * half.x * half.y - polygon, 1e-2f);
}

TEST(GroundMesh, RadiusZeroClosesTheOpening)
{
    const glm::vec3 hole(-2.0f, 0.0f, 1.0f);
    float total = 0.0f;
    for (const GroundPiece kind : QUADRANTS)
    {
        GroundMesh piece(kind);
        piece.BuildAroundHole(glm::vec2(10.0f), hole, 0.0f, 5);
        for (std::size_t i = 3; i < piece.Vertices().size(); ++i)
        {
            // With all arc points on the hole's centre the fan triangles shrink to nothing, and
            // the two remaining triangles of each quadrant have to cover the full 20 by 20 square.
            EXPECT_EQ(piece.Vertices()[i], hole);
        }
        const std::vector<glm::vec3>& v = piece.Vertices();
        const std::vector<uint32_t>& t = piece.Triangles();
        for (std::size_t i = 0; i < t.size(); i += 3)
        {
            total += std::abs(SignedArea(v[t[i]], v[t[i + 1]], v[t[i + 2]])) * 0.5f;
        }
    }
    EXPECT_NEAR(total, 400.0f, 1e-3f);
}

TEST(GroundMesh, OuterStripsFrameTheSquare)
{
    const glm::vec2 h(12.0f, 12.0f);
    const float w = GroundMesh::STRIP_WIDTH;
    struct Expected
    {
        GroundPiece piece;
        glm::vec2 corners[4];
    };
    // Corners are (x, z) pairs. Top and Bottom span just the square's width, while Right and Left
    // run on by the strip width at both ends, so the frame's corners are covered once.
    const Expected strips[] = {
        {GroundPiece::Top, {{-h.x, h.y}, {-h.x, h.y + w}, {h.x, h.y + w}, {h.x, h.y}}},
        {GroundPiece::Bottom, {{-h.x, -w - h.y}, {-h.x, -h.y}, {h.x, -h.y}, {h.x, -w - h.y}}},
        {GroundPiece::Right, {{h.x, -w - h.y}, {h.x, h.y + w}, {h.x + w, h.y + w}, {h.x + w, -w - h.y}}},
        {GroundPiece::Left, {{-w - h.x, -w - h.y}, {-w - h.x, h.y + w}, {-h.x, h.y + w}, {-h.x, -w - h.y}}},
    };
    for (const Expected& strip : strips)
    {
        GroundMesh piece(strip.piece);
        piece.BuildStrip(h);
        ASSERT_EQ(piece.Vertices().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(piece.Vertices()[i], glm::vec3(strip.corners[i].x, 0.0f, strip.corners[i].y));
        }
        EXPECT_EQ(piece.Triangles(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    }
}

TEST(GroundMesh, ColliderIsTheSurfaceExtrudedDownwards)
{
    GroundMesh piece(GroundPiece::Left);
    piece.BuildStrip(glm::vec2(10.0f));
    const std::vector<glm::vec3>& v = piece.Vertices();
    const std::vector<uint32_t>& t = piece.Triangles();
    const std::vector<glm::vec3>& cv = piece.ColliderVertices();
    const std::vector<uint32_t>& ct = piece.ColliderTriangles();
    const uint32_t n = static_cast<uint32_t>(v.size());

    // The surface comes first and its lowered copy second, so the vertex below i is i + n.
    ASSERT_EQ(cv.size(), 2u * n);
    for (uint32_t i = 0; i < n; ++i)
    {
        EXPECT_EQ(cv[i], v[i]);
        EXPECT_EQ(cv[i + n], v[i] - glm::vec3(0.0f, GroundMesh::COLLIDER_DEPTH, 0.0f));
    }
    // Surface, lowered copy, and two wall triangles for each outline edge. For this strip n is 4,
    // which makes 12 + 24 = 36 indices.
    ASSERT_EQ(ct.size(), 2 * t.size() + 6u * n);
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        EXPECT_EQ(ct[i], t[i]);
        EXPECT_EQ(ct[t.size() + i], t[i] + n);
    }
    // The walls follow the outline from the last vertex back to the first.
    const std::size_t walls = 2 * t.size();
    // With n = 4 this wall is {3, 7, 4, 3, 4, 0}, on the edge from 3 to 0; the next one, {0, 4, 5,
    // 0, 5, 1}, stands on the edge from 0 to 1.
    EXPECT_EQ(std::vector<uint32_t>(ct.begin() + static_cast<long>(walls), ct.begin() + static_cast<long>(walls) + 6),
              (std::vector<uint32_t>{n - 1, 2 * n - 1, n, n - 1, n, 0}));
    EXPECT_EQ(std::vector<uint32_t>(ct.begin() + static_cast<long>(walls) + 6,
                                    ct.begin() + static_cast<long>(walls) + 12),
              (std::vector<uint32_t>{0, n, n + 1, 0, n + 1, 1}));
    for (const uint32_t index : ct)
    {
        EXPECT_LT(index, 2 * n);
    }
}

// What fits the drawn opening falls through the collider's: no edge of a quadrant's collider, its walls
// below the ground included, comes within the drawn circle (and its slack) of the hole's axis, whatever
// the hole's size; a big hole's arc of flat sides and the crossings of the outline would.
TEST(GroundMesh, NothingOfTheColliderStandsInTheOpening)
{
    const glm::vec3 hole(1.0f, 0.0f, 2.0f);
    for (const float radius : {0.3f, 1.5f, 4.5f, 9.0f})
    {
        for (const GroundPiece which :
             {GroundPiece::TopLeft, GroundPiece::TopRight, GroundPiece::BottomRight, GroundPiece::BottomLeft})
        {
            GroundMesh piece(which);
            piece.BuildAroundHole(glm::vec2(15.0f), hole, radius, 5);
            const std::vector<glm::vec3>& cv = piece.ColliderVertices();
            const std::vector<uint32_t>& ct = piece.ColliderTriangles();
            float closest = 1e9f;
            for (std::size_t i = 0; i + 2 < ct.size(); i += 3)
            {
                for (int edge = 0; edge < 3; ++edge)
                {
                    // Taken relative to the hole and without height, so the walls and the lowered
                    // copy are measured like the surface.
                    const glm::vec2 a(cv[ct[i + edge]].x - hole.x, cv[ct[i + edge]].z - hole.z);
                    const glm::vec2 b(cv[ct[i + (edge + 1) % 3]].x - hole.x, cv[ct[i + (edge + 1) % 3]].z - hole.z);
                    const glm::vec2 along = b - a;
                    const float length2 = glm::dot(along, along);
                    // Finds the point of the edge nearest to the axis. For a = (-1, 2) and b = (3,
                    // 2), t is 4 / 16 = 0.25 and the point (0, 2). A vertical wall edge has no
                    // length seen from above, so t stays 0 and the division is skipped.
                    const float t = length2 > 0.0f ? glm::clamp(-glm::dot(a, along) / length2, 0.0f, 1.0f) : 0.0f;
                    closest = std::min(closest, glm::length(a + along * t));
                }
            }
            // A flat side lies nearer to the axis than its end points: with five sides to the
            // quarter, corners at radius 9 leave the middle at 9 × cos 9°, about 8.89. The
            // collider's arc therefore has to stand further out than the drawn one.
            EXPECT_GE(closest, radius + GroundMesh::OPENING_SLACK - 1e-4f)
                << "piece " << static_cast<int>(which) << " round radius " << radius;
        }
    }
}

TEST(GroundMesh, ResolutionAndSquareSize)
{
    // Anything below 4 is raised to 4, negative numbers included.
    EXPECT_EQ(GroundMesh::ClampResolution(3), 4);
    EXPECT_EQ(GroundMesh::ClampResolution(-2), 4);
    EXPECT_EQ(GroundMesh::ClampResolution(5), 5);
    const LevelBounds bounds{-6.0f, 4.0f, -2.0f, 10.0f};
    EXPECT_EQ(GroundMesh::HalfSizeFor(bounds), glm::vec2(15.0f, 15.0f));
}

} // namespace
} // namespace game
