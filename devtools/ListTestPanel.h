#pragma once

#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelDevTools
{

/// The list developer panel ("Panels/ListTestPanel"): a TableView under "ScrollView" filled with
/// FrameworkTestPanel::LIST_ROWS numbered rows when it opens.
class ListTestPanel : public KorvelFramework::Dialog
{
public:
    void Init(const std::any& param) override;

    static void ReadFields(ListTestPanel& panel, base::FieldReader& fields);
};

} // namespace KorvelDevTools
