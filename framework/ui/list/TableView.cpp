#include "framework/ui/list/TableView.h"

#include <algorithm>
#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/list/TableViewCell.h"

namespace KorvelFramework
{
namespace
{
constexpr float JUMP_SECONDS = 0.25f;

// The cell template's rectangle: its height and the pivot's height share.
glm::vec2 CellMetrics(const engine::ObjectTemplate& cell)
{
    const base::FieldReader components = base::FieldReader(cell.GetDescription(), "cell").Member("components");
    for (std::size_t i = 0; i < components.Size(); ++i)
    {
        const base::FieldReader component = components.Item(i);
        if (component.Member("type").AsText() != "UiRect")
            continue;
        const base::FieldReader height = component.Member("size").Item(1);
        const base::FieldReader pivot = component.Member("pivot").Item(1);
        return {height.IsNumber() ? static_cast<float>(height.AsNumber()) : 100.0f,
                pivot.IsNumber() ? static_cast<float>(pivot.AsNumber()) : 0.5f};
    }
    return {100.0f, 0.5f};
}
} // namespace

void TableView::OnCreate()
{
    scrollRect = GetSceneObject().GetComponent<engine::ScrollView>();
    if (!cellTemplatePath.empty())
        cellTemplate = engine::Resources::LoadTemplate(cellTemplatePath);
}

void TableView::OnDestroy()
{
    if (scrollRect.IsAlive() && scrollListener != 0)
        scrollRect->onValueChanged.Unsubscribe(scrollListener);
    scrollListener = 0;
}

void TableView::InitData(std::vector<std::any> list)
{
    if (!scrollRect.IsAlive() || !scrollRect->GetContent() || !cellTemplate)
    {
        Utility::Debug::LogError("TableView.InitData: \"" + GetSceneObject().GetPath() +
                                 "\" needs a scroll view with a content and a cell template");
        return;
    }
    // Must run before the new items are stored, since Clear empties baseDatas. The old cells are
    // hidden, not destroyed, and serve the new list.
    Clear(false);
    baseDatas = std::move(list);
    cellCount = static_cast<int>(baseDatas.size());
    lineCount = std::max(1, lineCount);
    scrollRect->horizontal = false;
    scrollRect->vertical = true;
    contentRT = scrollRect->GetContent();
    viewportRT = scrollRect->GetViewport();
    // With anchors and pivot at the top edge, anchored y is 0 at the start of the list and equals
    // the scrolled distance.
    contentRT->SetAnchors({contentRT->GetAnchorMin().x, 1.0f}, {contentRT->GetAnchorMax().x, 1.0f});
    contentRT->SetPivot({contentRT->GetPivot().x, 1.0f});
    const glm::vec2 metrics = CellMetrics(*cellTemplate);
    // A height of 100 with a pivot share of 0.25 puts the pivot 75 below the cell's top.
    cellHeight = metrics.x;
    // The pivot's distance below the cell's top (the pivot's height share counts from the bottom).
    pivotOffsetY = (1.0f - metrics.y) * cellHeight;
    viewportOffsetUp = spacingY;
    viewportOffsetDowm = spacingY;
    ComputeContentSize();
    SetScrollOffset(0.0f);
    ComputeIndexes();
    PlaceCells();
    if (scrollListener == 0)
        scrollListener = scrollRect->onValueChanged.Subscribe([this](const glm::vec2& pos) { OnScrollValueChanged(pos); });
}

void TableView::ComputeContentSize()
{
    // Rounds up so a partly filled row counts: 10 items at 3 per row give (10 + 2) / 3 = 4 rows.
    // At height 100, spacing 10 and padding 20 on both ends, the content is 20 + 400 + 30 + 20 =
    // 470 high.
    const int rows = (cellCount + lineCount - 1) / lineCount;
    contentWidth = paddingUp + cellHeight * rows + spacingY * std::max(0, rows - 1) + paddingDowm;
    contentRT->SetSizeDelta({contentRT->GetSizeDelta().x, contentWidth});
}

float TableView::ScrollOffset() const { return contentRT.IsAlive() ? contentRT->GetAnchoredPosition().y : 0.0f; }

float TableView::ViewportHeight() const { return viewportRT.IsAlive() ? viewportRT->GetSize().y : 0.0f; }

void TableView::SetScrollOffset(float offset)
{
    if (contentRT.IsAlive())
        contentRT->SetAnchoredPosition({contentRT->GetAnchoredPosition().x, offset});
}

void TableView::ComputeIndexes()
{
    const int rows = (cellCount + lineCount - 1) / lineCount;
    const float pitch = cellHeight + spacingY;
    const float y = ScrollOffset();
    const float above = y + viewportOffsetUp;
    // Counts the rows wholly above the view. With 20 rows of one cell, height 100, spacing 10, no
    // padding, a 300 high viewport and y = 260, above is 270 and (270 - 10) / 110 floors to 2.
    // Pulling the list past its top gives row 0.
    int firstRow = above > 0.0f ? static_cast<int>(std::floor((above - paddingUp - spacingY) / pitch)) : 0;
    firstRow = std::clamp(firstRow, 0, rows);
    const float below = contentWidth - y - ViewportHeight() - viewportOffsetDowm;
    // Same example from the other end: content 2190 leaves below = 1620, and (1620 + 10) / 110
    // floors to 14 rows. endRow is then 20 - 14 = 6, so rows 2 to 5 get cells.
    int rowsBelow = below > 0.0f ? static_cast<int>(std::floor((below - paddingDowm + spacingY) / pitch)) : 0;
    rowsBelow = std::clamp(rowsBelow, 0, rows);
    const int endRow = std::max(firstRow, rows - rowsBelow);
    newFirst = firstRow * lineCount;
    // The last row may be short: 4 rows of 3 would reach index 12, but 10 items stop it at 10. The
    // next line turns a range that would run backwards into an empty one.
    newEnd = std::min({endRow * lineCount, cellCount, static_cast<int>(baseDatas.size())});
    newEnd = std::max(newEnd, newFirst);
}

glm::vec2 TableView::CellPosition(int index) const
{
    const int row = index / lineCount;
    const int column = index % lineCount;
    // Centres the columns around the content's middle: 3 columns 100 apart land at -100, 0 and
    // 100, and 2 columns at -50 and 50. Fractions are cut toward zero.
    const float x = std::trunc(widthX * (static_cast<float>(column) - static_cast<float>(lineCount) * 0.5f + 0.5f));
    const float y = -(pivotOffsetY + paddingUp + static_cast<float>(row) * (cellHeight + spacingY));
    return {x, y};
}

float TableView::RowOffset(int index) const
{
    return paddingUp + static_cast<float>(index / std::max(1, lineCount)) * (cellHeight + spacingY);
}

TableViewCell* TableView::TakeCell()
{
    // Stacked cells may have been destroyed in the meantime, so dead references are dropped until
    // a live one turns up.
    while (!unUseCellRTStack.empty())
    {
        engine::Ref<TableViewCell> cell = unUseCellRTStack.back();
        unUseCellRTStack.pop_back();
        if (cell.IsAlive())
        {
            cell->GetSceneObject().SetActive(true);
            return cell.Get();
        }
    }
    engine::SceneObject* object = cellTemplate->Instantiate(&contentRT->GetSceneObject());
    auto* cell = object->GetComponent<TableViewCell>();
    // A template without a cell component gets the base one, whose SetData(data) displays nothing.
    if (!cell)
        cell = object->AddComponent<TableViewCell>();
    // CellPosition measures from the top centre of the content, so new cells are anchored there.
    if (auto* rect = object->GetComponent<engine::UiRect>())
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    return cell;
}

void TableView::PlaceCells()
{
    // Rows that left the view go to the stack first, so the rows that came in can reuse them.
    bool changed = false;
    for (int i = oldFirst; i < oldEnd; ++i)
    {
        // Going from range 2..6 to 3..7 (end excluded), item 2 gives up its cell, items 3 to 5
        // keep theirs untouched and item 6 takes the freed one.
        if (i >= newFirst && i < newEnd)
            continue;
        const auto it = cellRTDict.find(i);
        if (it == cellRTDict.end())
            continue;
        if (it->second.IsAlive())
        {
            it->second->ResetStatus();
            it->second->GetSceneObject().SetActive(false);
            unUseCellRTStack.push_back(it->second);
        }
        cellRTDict.erase(it);
        changed = true;
    }
    for (int i = newFirst; i < newEnd; ++i)
    {
        if (cellRTDict.count(i) != 0)
            continue;
        TableViewCell* cell = TakeCell();
        if (auto* rect = cell->GetSceneObject().GetComponent<engine::UiRect>())
            rect->SetAnchoredPosition(CellPosition(i));
        cell->SetData(baseDatas[static_cast<std::size_t>(i)], i);
        cellRTDict[i] = engine::Ref<TableViewCell>(cell);
        changed = true;
    }
    // Remembered for the next comparison, even when nothing changed.
    oldFirst = newFirst;
    oldEnd = newEnd;
    if (!changed)
        return;
    // Cells in view draw in row order.
    for (int i = newFirst; i < newEnd; ++i)
        if (const auto it = cellRTDict.find(i); it != cellRTDict.end() && it->second.IsAlive())
            it->second->GetTransform().SetAsLastSibling();
}

void TableView::OnScrollValueChanged(const glm::vec2& /*pos*/)
{
    if (!contentRT.IsAlive() || !cellTemplate)
        return;
    ComputeIndexes();
    // Movement within the same rows ends here without touching a cell.
    if (newFirst == oldFirst && newEnd == oldEnd)
        return;
    PlaceCells();
}

void TableView::Refresh()
{
    // Content size and range stay as they are, so a list with a different number of items needs
    // InitData. The index check covers baseDatas having been shortened from outside.
    for (auto& [index, cell] : cellRTDict)
        if (cell.IsAlive() && index < static_cast<int>(baseDatas.size()))
            cell->SetData(baseDatas[static_cast<std::size_t>(index)], index);
}

void TableView::SetStatus(bool canMove)
{
    if (scrollRect.IsAlive())
        scrollRect->vertical = canMove;
}

glm::vec2 TableView::GetContentPos() const
{
    return contentRT.IsAlive() ? glm::vec2(contentRT->GetTransform().GetLocalPosition()) : glm::vec2(0.0f);
}

// An index outside the list goes to the nearest end; an empty list gives offset 0.
void TableView::JumpToIndex(int index) { JumpToPos(RowOffset(std::clamp(index, 0, std::max(0, cellCount - 1)))); }

void TableView::JumpToPos(float pos)
{
    if (!contentRT.IsAlive())
        return;
    // Content 2190 high in a 300 high viewport stops at 1890; content that fits entirely stays at
    // 0.
    const float target = std::clamp(pos, 0.0f, std::max(0.0f, contentWidth - ViewportHeight()));
    // An earlier jump has to end first, or both would write the offset each frame.
    if (jumpRoutine != 0)
        StopRoutine(jumpRoutine);
    if (scrollRect.IsAlive())
        scrollRect->StopMovement();
    // The values are passed as parameters, which the coroutine frame copies. Captures would live
    // in the temporary lambda, gone before the routine resumes.
    jumpRoutine = StartRoutine([](TableView* view, float from, float to) -> engine::Routine {
        for (float elapsed = 0.0f; elapsed < JUMP_SECONDS;)
        {
            const float k = elapsed / JUMP_SECONDS;
            // Starts fast and slows down: at half the time, 1 - 0.5 * 0.5 = 0.75 of the way is
            // covered.
            view->SetScrollOffset(from + (to - from) * (1.0f - (1.0f - k) * (1.0f - k)));
            co_await engine::NextFrame{};
            // Unscaled time keeps the jump independent of the game's time scale. Without a world,
            // the full duration is added so the loop ends.
            elapsed += engine::World::Current() ? engine::World::Current()->GetUnscaledDeltaTime() : JUMP_SECONDS;
        }
        // Lands exactly on the target, since the last step of the loop falls short of it.
        view->SetScrollOffset(to);
    }(this, ScrollOffset(), target));
}

void TableView::Clear(bool destroy)
{
    for (auto& [index, cell] : cellRTDict)
    {
        if (!cell.IsAlive())
            continue;
        if (destroy)
            engine::SceneObject::Destroy(&cell->GetSceneObject());
        else
            cell->GetSceneObject().SetActive(false);
    }
    // Cells waiting in the stack are destroyed as well, not just those in view.
    if (destroy)
        for (auto& cell : unUseCellRTStack)
            if (cell.IsAlive())
                engine::SceneObject::Destroy(&cell->GetSceneObject());
    // Hidden cells stay reusable unless destroyed.
    if (!destroy)
        for (auto& [index, cell] : cellRTDict)
            if (cell.IsAlive())
                unUseCellRTStack.push_back(cell);
    if (destroy)
        unUseCellRTStack.clear();
    cellRTDict.clear();
    cellRTListForSort.clear();
    // The items go too, so that a later scroll event does not bring the cells back.
    baseDatas.clear();
    cellCount = 0;
    // An empty old range makes the next PlaceCells treat each row in view as new.
    oldFirst = oldEnd = newFirst = newEnd = 0;
}

void TableView::ReadFields(TableView& view, base::FieldReader& fields)
{
    view.cellTemplatePath = fields.String("cellTemplate", "");
    view.lineCount = fields.Int("lineCount", view.lineCount);
    if (view.lineCount < 1)
        fields.Fail("lineCount", "must be 1 or more");
    view.paddingUp = fields.Float("paddingUp", view.paddingUp);
    view.paddingDowm = fields.Float("paddingDowm", view.paddingDowm);
    view.spacingY = fields.Float("spacingY", view.spacingY);
    view.widthX = fields.Float("widthX", view.widthX);
}

} // namespace KorvelFramework
