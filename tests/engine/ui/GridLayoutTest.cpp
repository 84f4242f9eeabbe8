#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/GridLayout.h"

namespace engine::test
{
namespace
{
TEST(GridLayout, FillsRowsOfFixedColumnsFromTheTopLeft)
{
    UiScene scene;
    UiRect* grid = scene.Element("Grid", nullptr, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {920, 1240});
    grid->SetPivot({0.5f, 1.0f});
    auto* layout = grid->GetSceneObject().AddComponent<GridLayout>();
    layout->cellSize = {280, 280};
    layout->spacing = {40, 40};
    layout->constraint = GridLayout::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    std::vector<UiRect*> tiles;
    for (int i = 0; i < 7; ++i)
        tiles.push_back(scene.Element("Tile" + std::to_string(i), &grid->GetSceneObject()));
    tiles[5]->GetSceneObject().SetActive(false); // inactive tiles take no cell
    scene.Frame();

    const glm::vec4 first = scene.PixelRect(*tiles[0]);
    EXPECT_NEAR(first.x, 540 - 460, 1e-3f);
    EXPECT_NEAR(first.y, 0, 1e-3f);
    EXPECT_NEAR(first.z, 280, 1e-3f);
    EXPECT_NEAR(scene.PixelRect(*tiles[2]).x, 540 - 460 + 640, 1e-3f); // third column
    EXPECT_NEAR(scene.PixelRect(*tiles[3]).y, 320, 1e-3f);             // second row
    EXPECT_NEAR(scene.PixelRect(*tiles[6]).x, 540 - 460 + 640, 1e-3f); // takes the inactive tile's cell
    EXPECT_NEAR(scene.PixelRect(*tiles[6]).y, 320, 1e-3f);

    // Switched off, the grid leaves its tiles where they are.
    layout->SetEnabled(false);
    tiles[0]->GetTransform().SetAsLastSibling();
    scene.Frame();
    EXPECT_NEAR(scene.PixelRect(*tiles[0]).x, 540 - 460, 1e-3f);
    layout->SetEnabled(true);
    scene.Frame();
    EXPECT_NEAR(scene.PixelRect(*tiles[0]).y, 320, 1e-3f); // the last active tile now: row 2, column 3
}

TEST(GridLayout, FlexibleCountsColumnsThatFitAndCentresTheBlock)
{
    UiScene scene;
    UiRect* grid = scene.Element("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    auto* layout = grid->GetSceneObject().AddComponent<GridLayout>();
    layout->cellSize = {300, 100};
    layout->spacing = {50, 0};
    layout->childAlignment = {0.5f, 0.0f};
    std::vector<UiRect*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(scene.Element("Cell" + std::to_string(i), &grid->GetSceneObject()));
    scene.Frame();
    // Three cells of 300 and two gaps of 50 make exactly 1000: three columns, the fourth cell starts
    // a second row.
    EXPECT_NEAR(scene.PixelRect(*cells[2]).x, 40 + 700, 1e-3f);
    EXPECT_NEAR(scene.PixelRect(*cells[3]).y, 460 + 100, 1e-3f);
}

} // namespace
} // namespace engine::test
