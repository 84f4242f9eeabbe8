#pragma once

#include "framework/ui/list/TableViewCell.h"

namespace engine
{
class FieldReader;
}

namespace KorvelDevTools
{

/// A list cell that shows a text item (a std::string) on the label of its object.
class TextTableViewCell : public KorvelFramework::TableViewCell
{
public:
    using KorvelFramework::TableViewCell::SetData;
    /// See TableViewCell::SetData.
    void SetData(const std::any& data) override;

    static void ReadFields(TextTableViewCell& cell, engine::FieldReader& fields);
};

} // namespace KorvelDevTools
