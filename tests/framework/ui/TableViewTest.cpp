/*
 * Tests a scrolling list that keeps cell objects for the rows in view and reuses them as it
 * scrolls. SetUp builds a canvas, an 800 unit high scroll view and a TableView whose cells come
 * from a template written to the data folder. SetData hands over the items, and the list then
 * places and fills the cells that can be seen. NumberCell remembers the item it was given, so a
 * test can compare item, index and position after a jump.
 */
#include "framework/ui/list/TableView.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "framework/ui/list/TableViewCell.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
/// A cell that remembers the item it shows.
class NumberCell : public TableViewCell
{
public:
    using TableViewCell::SetData;
    // The list passes items as std::any. The cast throws if the stored type is not exactly int, so
    // these tests use int items throughout.
    void SetData(const std::any& data) override { shown = std::any_cast<int>(data); }
    // -1 is no item of the lists used here, so a cell that was never filled cannot pass for row 0.
    int shown = -1;
};

class TableViewTest : public uitest::FrameworkUiFixture
{
protected:
    void SetUp() override
    {
        FrameworkUiFixture::SetUp();
        // Must be registered before the template is used, as the template names the component only
        // by its type string.
        engine::ComponentRegistry::Register("NumberCell", [](base::FieldReader&) -> std::unique_ptr<engine::Component> {
            return std::make_unique<NumberCell>();
        });
        WriteData("Cells/Number.json", R"({"name": "Cell", "components": [
            {"type": "UiRect", "size": [300, 100], "pivot": [0.5, 0.5]}, {"type": "Image"}, {"type": "NumberCell"}]})");
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::UiRect>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {720.0f, 1280.0f};
        engine::SceneObject* viewObject = engine::SceneObject::Create("List", canvas);
        viewObject->AddComponent<engine::UiRect>()->SetSizeDelta({700.0f, 800.0f});
        engine::SceneObject* content = engine::SceneObject::Create("Content", viewObject);
        auto* contentRect = content->AddComponent<engine::UiRect>();
        // Anchored to the top edge across the full width, so the content grows downwards and row
        // positions are negative.
        contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        contentRect->SetSizeDelta({0.0f, 0.0f});
        scroll = viewObject->AddComponent<engine::ScrollView>();
        scroll->SetContent(contentRect);
        scroll->movement = engine::ScrollView::Movement::Clamped;
        list = viewObject->AddComponent<TableView>();
        list->cellTemplate = engine::Resources::LoadTemplate("Cells/Number");
        list->spacingY = 10.0f;
        list->paddingUp = 20.0f;
        list->paddingDowm = 20.0f;
        Frames(1);
    }

    // Item i has the value i, which lets a cell's content be checked against its index.
    static std::vector<int> Numbers(int count)
    {
        std::vector<int> items(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            items[static_cast<std::size_t>(i)] = i;
        return items;
    }

    /// Every cell in view shows its own item at its own row.
    void ExpectCellsMatchTheirRows()
    {
        for (const auto& [index, cell] : list->GetVisibleCells())
        {
            ASSERT_TRUE(cell.IsAlive());
            EXPECT_EQ(static_cast<NumberCell*>(cell.Get())->shown, index);
            const glm::vec2 at = cell->GetSceneObject().GetComponent<engine::UiRect>()->GetAnchoredPosition();
            // 50 is half the cell height, as the pivot is in the middle, 20 the upper padding and
            // 110 the row step of 100 plus 10 spacing. Integer division gives the row: with three
            // cells a row, index 6 is in row 2, at -(70 + 220) = -290.
            EXPECT_FLOAT_EQ(at.y, -(50.0f + 20.0f + static_cast<float>(index / list->lineCount) * 110.0f)) << index;
        }
    }

    engine::ScrollView* scroll = nullptr;
    TableView* list = nullptr;
};
} // namespace

TEST_F(TableViewTest, TenThousandRowsKeepAScreenfulOfCells)
{
    list->SetData(Numbers(10000));
    // Spacing lies between rows, so there are 9999 gaps: 20 + 1000000 + 99990 + 20 = 1100030.
    EXPECT_FLOAT_EQ(list->GetContentHeight(), 20.0f + 100.0f * 10000 + 10.0f * 9999 + 20.0f);
    // 800 units of view, 110 a row: at most 9 rows show at once (8 whole, parts of 2).
    EXPECT_LE(list->GetVisibleCells().size(), 9u);
    EXPECT_EQ(list->GetVisibleCells().count(0), 1u);
    ExpectCellsMatchTheirRows();
    // Small, medium and far jumps, then back near the top, so cells are reused in both directions.
    for (float offset : {55.0f, 1000.0f, 555555.0f, 100.0f})
    {
        SCOPED_TRACE(offset);
        list->JumpToPos(offset);
        RunFor(0.4);
        EXPECT_NEAR(list->GetScrollOffset(), std::min(offset, list->GetContentHeight() - 800.0f), 0.5f);
        // Row at the upper edge: for 1000, (1000 - 20) / 110 = 8.9, so row 8; for 555555 it is row
        // 5050.
        const int top = static_cast<int>((offset - 20.0f) / 110.0f);
        EXPECT_EQ(list->GetVisibleCells().count(top), 1u) << "the row at the top is shown";
        EXPECT_LE(list->GetVisibleCells().size(), 10u);
        ExpectCellsMatchTheirRows();
    }
    EXPECT_LE(list->GetCellObjectCount(), 12u) << "cells are recycled, not made per row";
}

TEST_F(TableViewTest, JumpingToTheEndStopsAtTheLastRow)
{
    list->SetData(Numbers(10000));
    // Row 9999 cannot reach the upper edge, because the offset ends at 1100030 - 800 = 1099230.
    // The first row in view there is 9992, so 9990 must be gone.
    list->JumpToIndex(9999);
    RunFor(0.4);
    EXPECT_EQ(list->GetVisibleCells().count(9999), 1u);
    EXPECT_EQ(list->GetVisibleCells().count(9990), 0u);
    ExpectCellsMatchTheirRows();
}

TEST_F(TableViewTest, CellsOfARowAreCentredAndAShortListShowsEveryItem)
{
    list->lineCount = 3;
    list->widthX = 220.0f;
    // Seven items in rows of three make three rows, 360 units with spacing and padding, so all fit
    // into the 800 unit view.
    list->SetData(Numbers(7));
    ASSERT_EQ(list->GetVisibleCells().size(), 7u);
    const auto x = [&](int index) {
        return list->GetVisibleCells().at(index)->GetSceneObject().GetComponent<engine::UiRect>()->GetAnchoredPosition().x;
    };
    EXPECT_FLOAT_EQ(x(0), -220.0f);
    EXPECT_FLOAT_EQ(x(1), 0.0f);
    EXPECT_FLOAT_EQ(x(2), 220.0f);
    // Item 6 is alone in the last row and still takes the left column; a short row is not centred
    // by itself.
    EXPECT_FLOAT_EQ(x(6), -220.0f);
    ExpectCellsMatchTheirRows();
}

TEST_F(TableViewTest, NewItemsReuseTheCellsAndRefreshShowsChangedItems)
{
    list->SetData(Numbers(100));
    const std::size_t cells = list->GetCellObjectCount();
    list->SetData(Numbers(100));
    EXPECT_EQ(list->GetCellObjectCount(), cells) << "a second list reuses the first one's cells";
    // Changing an item directly does not touch its cell; Refresh hands the items to the visible
    // cells again.
    list->baseDatas[0] = 42;
    list->Refresh();
    EXPECT_EQ(static_cast<NumberCell*>(list->GetVisibleCells().at(0).Get())->shown, 42);
    list->Clear(true);
    // The destroyed cells are counted after a frame, which lets their removal take effect.
    Frames(1);
    EXPECT_EQ(list->GetCellObjectCount(), 0u);
    list->SetStatus(false);
    EXPECT_FALSE(scroll->vertical);
}
