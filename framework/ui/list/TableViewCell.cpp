#include "framework/ui/list/TableViewCell.h"

#include "engine/core/SceneObject.h"
#include "framework/ui/list/TableView.h"

namespace KorvelFramework
{

void TableViewCell::SetData(const std::any& data, int row)
{
    // Stored first, so an override of SetData(data) can already call GetIndex().
    index = row;
    SetData(data);
}

void TableViewCell::SetData(const std::any& /*data*/) {}

void TableViewCell::ResetStatus() {}

void TableViewCell::SetListViewStatus(bool canMove)
{
    if (TableView* list = GetSceneObject().GetComponentInParent<TableView>())
        list->SetStatus(canMove);
}

void TableViewCell::ReadFields(TableViewCell& /*cell*/, base::FieldReader& /*fields*/) {}

} // namespace KorvelFramework
