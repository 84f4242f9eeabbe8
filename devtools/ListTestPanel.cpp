/*
 * Fills the dialog's table with numbered rows built from one localized format, all made up front
 * and handed over in a single call.
 */
#include "devtools/ListTestPanel.h"

#include <string>
#include <vector>

#include "base/FieldReader.h"
#include "devtools/FrameworkTestPanel.h"
#include "framework/ui/language/LanguageManager.h"
#include "framework/ui/list/TableView.h"

namespace KorvelDevTools
{

void ListTestPanel::Init(const std::any& param)
{
    Dialog::Init(param);
    KorvelFramework::TableView* list = GetCompoentWithPath<KorvelFramework::TableView>("ScrollView");
    if (!list)
        return;
    std::vector<std::string> rows;
    rows.reserve(FrameworkTestPanel::LIST_ROWS);
    const std::string format = KorvelFramework::LanguageManager::Instance().GetText("list_row");
    for (int i = 0; i < FrameworkTestPanel::LIST_ROWS; ++i)
    {
        std::string row = format;
        // Only the first "{0}" is replaced, with a number counted from 1: i = 0 gives "1", i =
        // 9999 gives "10000". A format without it yields identical rows.
        if (const std::size_t at = row.find("{0}"); at != std::string::npos)
            row.replace(at, 3, std::to_string(i + 1));
        rows.push_back(std::move(row));
    }
    list->SetData(rows);
}

void ListTestPanel::ReadFields(ListTestPanel& panel, base::FieldReader& fields) { Dialog::ReadFields(panel, fields); }

} // namespace KorvelDevTools
