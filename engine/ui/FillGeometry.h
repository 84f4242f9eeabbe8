#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

namespace engine
{

/// The shape of a partly filled image (progress bars, cool-down dials): the part of a rectangle
/// that a fill amount 0..1 uncovers, as a few convex polygons.
///
/// Linear fills grow from one side. Radial fills sweep an angle about a centre: the rectangle's
/// centre for a full turn (origin 0 bottom, 1 right, 2 top, 3 left), the middle of an edge for a
/// half turn (origin 0 bottom, 1 left, 2 top, 3 right), a corner for a quarter turn (origin 0 bottom
/// left, 1 top left, 2 top right, 3 bottom right). Clockwise is as seen on the screen.
class FillGeometry
{
public:
    enum class Method
    {
        Horizontal, ///< origin 0 left, 1 right
        Vertical,   ///< origin 0 bottom, 1 top
        Radial90,
        Radial180,
        Radial360,
    };

    static constexpr int MAX_POINTS = 8;
    static constexpr int MAX_POLYGONS = 5;

    struct Polygon
    {
        int count = 0;
        glm::vec2 points[MAX_POINTS];
    };

    /// The filled part of the area; returns the number of polygons written (0 when nothing shows).
    static int Build(const UiRect::Area& area, Method method, int origin, float amount, bool clockwise,
                     Polygon out[MAX_POLYGONS]);
    /// The summed area of polygons (tests, and a check that a fill covers what it should).
    static float Area(const Polygon* polygons, int count);
};

} // namespace engine
