#pragma once

#include <any>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelFramework
{

/// Base of the cells of a TableView: the list hands a recycled cell its item whenever the cell comes
/// into view for another row. Concrete cells override the one-argument SetData.
class TableViewCell : public engine::Component
{
public:
    /// Remembers the row and hands the item to SetData(data).
    void SetData(const std::any& data, int index);
    /// Shows an item (nothing in the base).
    virtual void SetData(const std::any& data);
    /// Returns the cell to its resting look (nothing in the base).
    virtual void ResetStatus();
    /// Switches the scrolling of the list above this cell on or off.
    void SetListViewStatus(bool canMove);
    /// The row index the cell shows.
    int GetIndex() const { return index; }

    static void ReadFields(TableViewCell& cell, base::FieldReader& fields);

private:
    int index = -1;
};

} // namespace KorvelFramework
