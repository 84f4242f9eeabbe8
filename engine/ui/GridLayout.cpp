/*
 * Lays out the active children of an element as equal cells. Arrange gathers the children, works
 * out columns and rows from the constraint, measures the block those cells cover, aligns it inside
 * the padding and then places each child by its index. Distances are measured from the top left
 * with y downwards and are turned to y upwards only when a cell is placed. No layout state is kept
 * between calls, so added, removed or hidden children are picked up by the next pass.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiRect.h"

namespace engine
{
namespace
{
int CeilDiv(int a, int b)
{
    // Rounds up, so 7 children in lines of 3 need (7 + 2) / 3 = 3 lines.
    return b > 0 ? (a + b - 1) / b : a;
}
} // namespace

void GridLayout::Arrange(const glm::vec2& size)
{
    std::vector<UiRect*> cells;
    for (Transform* child : GetTransform().GetChildren())
    {
        SceneObject& object = child->GetSceneObject();
        // Hidden children, and those without a UiRect below, take no cell, so the rest close up
        // without a gap.
        if (!object.IsActiveSelf())
            continue;
        if (UiRect* rect = object.GetComponent<UiRect>())
            cells.push_back(rect);
    }
    const int count = static_cast<int>(cells.size());
    // The clamps further down use count as their upper bound and need it to be at least 1.
    if (count == 0)
        return;

    const glm::vec2 pitch = cellSize + spacing;
    const glm::vec2 inner(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
    int columns = 1;
    int rows = 1;
    // The field is public and can be set without ReadFields, so it is held to 1 here to keep the
    // divisions below valid.
    const int fixed = std::max(1, constraintCount);
    switch (constraint)
    {
    case Constraint::FixedColumnCount:
        columns = fixed;
        rows = CeilDiv(count, columns);
        break;
    case Constraint::FixedRowCount:
        rows = fixed;
        columns = CeilDiv(count, rows);
        break;
    // The spacing is added once because the last cell has no gap after it: 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3 columns. A pitch of 0 or less cannot be divided by,
    // so count is used instead.
    case Constraint::Flexible:
        // The small allowance keeps a width of exactly n cells from rounding down to n - 1.
        columns = pitch.x > 0.0f
                      ? std::max(1, static_cast<int>(std::floor((inner.x + spacing.x + 0.001f) / pitch.x)))
                      : count;
        rows = pitch.y > 0.0f
                   ? std::max(1, static_cast<int>(std::floor((inner.y + spacing.y + 0.001f) / pitch.y)))
                   : count;
        break;
    }

    // The number of cells placed along the start axis before moving to the next line.
    const int perLine = startAxis == Axis::Horizontal ? columns : rows;
    int usedColumns;
    int usedRows;
    if (startAxis == Axis::Horizontal)
    {
        // Capped by the number of children, so the block is measured by cells in use: 2 children
        // in a grid 5 columns wide are centred as 2 columns, not 5.
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    }
    else
    {
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    const glm::vec2 required(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                             usedRows * cellSize.y + (usedRows - 1) * spacing.y);
    // Alignment shares out the free space: 400 inside the padding and a block of 320 leave 80, so
    // 0.5 starts 40 in. When the block is larger than the space the difference is negative, and
    // the cells spill over the edge instead.
    const glm::vec2 start(padding.x + (inner.x - required.x) * std::clamp(childAlignment.x, 0.0f, 1.0f),
                          padding.z + (inner.y - required.y) * std::clamp(childAlignment.y, 0.0f, 1.0f));
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < count; ++i)
    {
        int column = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirroring the index starts the fill at the opposite side: with 3 columns in use, column
        // 0 becomes 2.
        if (fromRight)
            column = usedColumns - 1 - column;
        if (fromBottom)
            row = usedRows - 1 - row;
        // Cells hang from the top left corner of the element; x grows right, rows grow down.
        const glm::vec2 topLeft(start.x + pitch.x * static_cast<float>(column),
                                start.y + pitch.y * static_cast<float>(row));
        UiRect& cell = *cells[static_cast<std::size_t>(i)];
        const glm::vec2 pivot = cell.GetPivot();
        // The position is that of the pivot, not the corner: a 100x100 cell at column offset 110
        // and row offset 0 with a centred pivot goes to (160, -50).
        const glm::vec2 position(topLeft.x + cellSize.x * pivot.x,
                                 -topLeft.y - cellSize.y * (1.0f - pivot.y));
        cell.Place({0.0f, 1.0f}, {0.0f, 1.0f}, position, cellSize);
    }
}

void GridLayout::ReadFields(GridLayout& grid, base::FieldReader& fields)
{
    grid.padding = UiFields::Vec4(fields, "padding", grid.padding);
    grid.cellSize = fields.Vec2("cellSize", grid.cellSize);
    grid.spacing = fields.Vec2("spacing", grid.spacing);
    grid.startCorner = UiFields::Choice(fields, "startCorner",
                                        {{"UpperLeft", Corner::UpperLeft},
                                         {"UpperRight", Corner::UpperRight},
                                         {"LowerLeft", Corner::LowerLeft},
                                         {"LowerRight", Corner::LowerRight}},
                                        grid.startCorner);
    grid.startAxis =
        UiFields::Choice(fields, "startAxis",
                         {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}}, grid.startAxis);
    grid.childAlignment = fields.Vec2("childAlignment", grid.childAlignment);
    grid.constraint = UiFields::Choice(fields, "constraint",
                                       {{"Flexible", Constraint::Flexible},
                                        {"FixedColumnCount", Constraint::FixedColumnCount},
                                        {"FixedRowCount", Constraint::FixedRowCount}},
                                       grid.constraint);
    grid.constraintCount = fields.Int("constraintCount", grid.constraintCount);
    // Reported after the value is stored; Arrange still treats anything lower as 1.
    if (grid.constraintCount < 1)
        fields.Fail("constraintCount", "must be at least 1");
}

} // namespace engine
