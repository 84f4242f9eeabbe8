#pragma once

#include "framework/ui/list/TableViewCell.h"

namespace engine
{
class FieldReader;
}

namespace KorvelFramework
{

/// A list cell that shows a text item (a std::string) on the label of its object.
class TextTableViewCell : public TableViewCell
{
public:
    using TableViewCell::SetData;
    /// See TableViewCell::SetData.
    void SetData(const std::any& data) override;

    static void ReadFields(TextTableViewCell& cell, engine::FieldReader& fields);
};

} // namespace KorvelFramework
