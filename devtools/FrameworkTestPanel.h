#pragma once

#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelDevTools
{

/// A developer panel ("Panels/FrameworkTestPanel") that exercises the framework's screens: a toast, the
/// one- and two-button boxes, the loading overlay, the privacy consent and a list of 10,000 rows. Its
/// buttons are "ToastBtn", "AlertOkBtn", "AlertOkCancelBtn", "LoadingBtn", "PrivacyBtn", "ListBtn" and
/// the close button "CloseBtn"; headless scripts reach them by tap.
class FrameworkTestPanel : public KorvelFramework::Dialog
{
public:
    /// The panel's template.
    static constexpr const char* PATH = "Panels/FrameworkTestPanel";
    /// The list panel it opens.
    static constexpr const char* LIST_PATH = "Panels/ListTestPanel";
    /// Rows of the test list.
    static constexpr int LIST_ROWS = 10000;

    static void ReadFields(FrameworkTestPanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void Bind(const char* button, std::function<void()> action);
};

} // namespace KorvelDevTools
