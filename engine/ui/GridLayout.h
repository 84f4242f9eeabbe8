#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// Places the active children of its element in a grid of equal cells, row by row (or column by
/// column), every layout pass while enabled. Disabling it leaves the children where they are.
class GridLayout : public Component
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight,
    };
    enum class Axis
    {
        Horizontal, ///< fill a row, then the next
        Vertical,   ///< fill a column, then the next
    };
    enum class Constraint
    {
        Flexible, ///< as many columns as fit the width
        FixedColumnCount,
        FixedRowCount,
    };

    /// Inner margins: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    /// Where the block of cells sits when it is smaller than the element: columns 0, 0.5, 1 of
    /// the width (left, centre, right) and rows 0, 0.5, 1 of the height (top, middle, bottom).
    glm::vec2 childAlignment{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    /// Places the children for an element of this size; the layout pass calls it.
    void Arrange(const glm::vec2& size);

    /// Reads "padding" ([left, right, top, bottom]), "cellSize", "spacing", "startCorner",
    /// "startAxis", "childAlignment" ([x, y] in 0..1, 0,0 the upper left), "constraint", "constraintCount".
    static void ReadFields(GridLayout& grid, base::FieldReader& fields);
};

} // namespace engine
