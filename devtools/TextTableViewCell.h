#pragma once

#include "framework/ui/list/TableViewCell.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelDevTools
{

/// A list cell that shows a text item (a std::string) on the label of its object.
class TextTableViewCell : public KorvelFramework::TableViewCell
{
public:
    using KorvelFramework::TableViewCell::SetData;
    /// See TableViewCell::SetData.
    void SetData(const std::any& data) override;

    static void ReadFields(TextTableViewCell& cell, base::FieldReader& fields);
};

} // namespace KorvelDevTools
