#pragma once

#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class ObjectTemplate;
class ScrollView;
class SceneObject;
class UiRect;
} // namespace engine

namespace KorvelFramework
{

class TableViewCell;

/// A vertically scrolling list that keeps cell objects only for the rows in view: a list of ten
/// thousand items scrolls with a screenful of cells, recycled as rows leave and enter the view. Sits on
/// the object of a ScrollView whose content is anchored to the top. Cells are copies of a template whose
/// root carries a TableViewCell; `lineCount` cells share a row, `widthX` apart and centred.
///
/// Per scroll change the cost is the rows that entered and left, plus one pass over the cells in view.
/// Template fields: "cellTemplate" (resource path), "lineCount", "paddingUp", "paddingDowm",
/// "spacingY", "widthX".
class TableView : public engine::Component
{
public:
    std::vector<std::any> baseDatas;
    std::shared_ptr<const engine::ObjectTemplate> cellTemplate;
    int lineCount = 1;
    int cellCount = 0;
    float paddingUp = 0.0f;
    float paddingDowm = 0.0f;
    float spacingY = 0.0f;
    float widthX = 0.0f;
    float viewportOffsetUp = 0.0f;
    float viewportOffsetDowm = 0.0f;

    /// Shows a list of items (any type), from the top.
    template <class T>
    void SetData(const std::vector<T>& list)
    {
        InitData(std::vector<std::any>(list.begin(), list.end()));
    }
    /// Shows the items: sizes the content, places the cells in view and listens to scrolling.
    void InitData(std::vector<std::any> list);
    /// Hands every cell in view its item again (after the items changed in place).
    void Refresh();
    /// Switches vertical scrolling on or off.
    void SetStatus(bool canMove);
    /// Scrolls so that the row of this item is at the top (as far as the content allows), over 0.25 s.
    void JumpToIndex(int index);
    /// Scrolls the content to this offset from the top, over 0.25 s.
    void JumpToPos(float pos);
    /// The content's local position.
    glm::vec2 GetContentPos() const;
    /// The content's scroll offset from the top (0 shows the first row).
    float GetScrollOffset() const { return ScrollOffset(); }
    /// Destroys (`destroy`) or hides every cell in view, and forgets the items, the cells in view and the
    /// indexes; hidden cells stay for reuse unless destroyed.
    void Clear(bool destroy);
    /// The scroll listener: places the cells for the current scroll position.
    void OnScrollValueChanged(const glm::vec2& pos);

    /// Cell objects alive: in view and waiting for reuse.
    std::size_t GetCellObjectCount() const { return cellRTDict.size() + unUseCellRTStack.size(); }
    /// Cells in view, by item index.
    const std::unordered_map<int, engine::Ref<TableViewCell>>& GetVisibleCells() const { return cellRTDict; }
    /// The content's height for the current items.
    float GetContentHeight() const { return contentWidth; }
    /// The offset from the content's top of the row of an item.
    float RowOffset(int index) const;

    static void ReadFields(TableView& view, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ComputeContentSize();
    void ComputeIndexes();
    void PlaceCells();
    TableViewCell* TakeCell();
    glm::vec2 CellPosition(int index) const;
    float ScrollOffset() const;
    float ViewportHeight() const;
    void SetScrollOffset(float offset);

    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::UiRect> contentRT;
    engine::Ref<engine::UiRect> viewportRT;
    float contentWidth = 0.0f; // the content's height, named so in the list's first form
    float pivotOffsetY = 0.0f;
    float cellHeight = 0.0f;
    std::unordered_map<int, engine::Ref<TableViewCell>> cellRTDict;
    std::vector<engine::Ref<TableViewCell>> unUseCellRTStack;
    std::vector<engine::Ref<TableViewCell>> cellRTListForSort;
    int oldFirst = 0;
    int oldEnd = 0;
    int newFirst = 0;
    int newEnd = 0;
    std::string cellTemplatePath;
    engine::Event<const glm::vec2&>::Id scrollListener = 0;
    engine::RoutineId jumpRoutine = 0;
};

} // namespace KorvelFramework
