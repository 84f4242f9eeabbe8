/*
 * Cuts a rectangle down to the part a fill amount uncovers. Build handles empty, full and linear
 * fills directly as at most one rectangle; a radial fill becomes a range of angles, split into
 * wedges of at most 90 degrees. Each wedge is the whole rectangle clipped twice by ClipHalfPlane,
 * so the pieces stay convex and follow the rectangle's outline. Nothing is kept between calls.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
constexpr float PI = 3.14159265358979f;

// Positive when b lies counter-clockwise of a (y up), which is how the clipping tells the sides of
// a ray apart.
float Cross(const glm::vec2& a, const glm::vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

// Keeps the part of a convex polygon where cross(direction, p - centre) * side >= 0.
void ClipHalfPlane(FillGeometry::Polygon& polygon, const glm::vec2& centre, const glm::vec2& direction,
                   float side)
{
    // Built apart from the input because a and b refer to the input's points until the loop ends.
    // One cut adds at most one corner to a convex polygon, so a rectangle cut twice has at most 6
    // points, within MAX_POINTS.
    FillGeometry::Polygon result;
    for (int i = 0; i < polygon.count; ++i)
    {
        const glm::vec2& a = polygon.points[i];
        const glm::vec2& b = polygon.points[(i + 1) % polygon.count];
        const float da = Cross(direction, a - centre) * side;
        const float db = Cross(direction, b - centre) * side;
        if (da >= 0.0f && result.count < FillGeometry::MAX_POINTS)
            result.points[result.count++] = a;
        // The edge crosses the line, so the crossing point is added too. With da = 1 and db = -3
        // it lies 1 / (1 + 3) = 0.25 of the way from a to b.
        if ((da >= 0.0f) != (db >= 0.0f) && result.count < FillGeometry::MAX_POINTS)
            result.points[result.count++] = a + (b - a) * (da / (da - db));
    }
    polygon = result;
}

FillGeometry::Polygon RectPolygon(const glm::vec2& min, const glm::vec2& max)
{
    FillGeometry::Polygon polygon;
    polygon.count = 4;
    polygon.points[0] = {min.x, min.y};
    polygon.points[1] = {max.x, min.y};
    polygon.points[2] = {max.x, max.y};
    polygon.points[3] = {min.x, max.y};
    return polygon;
}
} // namespace

int FillGeometry::Build(const UiRect::Area& area, Method method, int origin, float amount, bool clockwise,
                        Polygon out[MAX_POLYGONS])
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    origin = std::clamp(origin, 0, 3);
    const glm::vec2 size = area.Size();
    if (amount <= 0.0f || size.x <= 0.0f || size.y <= 0.0f)
        return 0;
    if (amount >= 1.0f)
    {
        out[0] = RectPolygon(area.min, area.max);
        return 1;
    }
    if (method == Method::Horizontal || method == Method::Vertical)
    {
        glm::vec2 min = area.min;
        glm::vec2 max = area.max;
        const int axis = method == Method::Horizontal ? 0 : 1;
        // Any origin other than 0 fills from the far side, so 2 and 3 act like 1 here.
        if (origin == 0)
            max[axis] = min[axis] + size[axis] * amount;
        else
            min[axis] = max[axis] - size[axis] * amount;
        out[0] = RectPolygon(min, max);
        return 1;
    }

    // Radial: a centre, a sweep and the angle (counter-clockwise from +x, y up) where a clockwise
    // fill starts; a counter-clockwise fill starts at the other end of the sweep.
    glm::vec2 centre;
    float sweep;
    float clockwiseStart;
    if (method == Method::Radial360)
    {
        centre = area.Center();
        sweep = 360.0f;
        const float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
        clockwiseStart = starts[origin];
    }
    else if (method == Method::Radial180)
    {
        const glm::vec2 mid = area.Center();
        const glm::vec2 centres[4] = {
            {mid.x, area.min.y}, {area.min.x, mid.y}, {mid.x, area.max.y}, {area.max.x, mid.y}};
        centre = centres[origin];
        sweep = 180.0f;
        clockwiseStart = 180.0f - 90.0f * static_cast<float>(origin);
    }
    else
    {
        const glm::vec2 corners[4] = {area.min, {area.min.x, area.max.y}, area.max, {area.max.x, area.min.y}};
        centre = corners[origin];
        sweep = 90.0f;
        clockwiseStart = 90.0f - 90.0f * static_cast<float>(origin);
    }
    // The amount scales the angle, not the covered area: half of a Radial90 fill on a 200x100
    // rectangle, clockwise from the bottom left, shows a 45-degree triangle of 5000 out of 20000.
    const float filled = sweep * amount;
    const float from = clockwise ? clockwiseStart - filled : clockwiseStart - sweep;
    const float to = clockwise ? clockwiseStart : clockwiseStart - sweep + filled;

    // Pieces of at most 90 degrees are convex cones: the rectangle clipped by two half-planes.
    int count = 0;
    // At amount 0.6 a full turn fills 216 degrees, in pieces of 90, 90 and 36. The small tolerance
    // stops rounding from adding a sliver at the end.
    for (float a = from; a < to - 1e-4f && count < MAX_POLYGONS; a += 90.0f)
    {
        const float b = std::min(a + 90.0f, to);
        const glm::vec2 da(std::cos(a * PI / 180.0f), std::sin(a * PI / 180.0f));
        const glm::vec2 db(std::cos(b * PI / 180.0f), std::sin(b * PI / 180.0f));
        Polygon piece = RectPolygon(area.min, area.max);
        ClipHalfPlane(piece, centre, da, 1.0f);  // to the left of the starting ray
        ClipHalfPlane(piece, centre, db, -1.0f); // to the right of the ending ray
        if (piece.count >= 3)
            out[count++] = piece;
    }
    return count;
}

// Uses the shoelace formula. Taking the absolute value per polygon makes the winding irrelevant,
// but overlapping polygons are counted twice.
float FillGeometry::Area(const Polygon* polygons, int count)
{
    float total = 0.0f;
    for (int p = 0; p < count; ++p)
    {
        const Polygon& polygon = polygons[p];
        float twice = 0.0f;
        for (int i = 0; i < polygon.count; ++i)
            twice += Cross(polygon.points[i], polygon.points[(i + 1) % polygon.count]);
        total += std::abs(twice) * 0.5f;
    }
    return total;
}

} // namespace engine
