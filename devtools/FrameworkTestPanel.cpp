/*
 * Connects a dialog's buttons to the framework's alerts and dialogs. OnCreate hands Bind a child's
 * path and an action, and Bind subscribes that action to the button's click. The actions capture
 * nothing and look up their manager when pressed, so the panel keeps no state of its own.
 */
#include "devtools/FrameworkTestPanel.h"

#include "base/FieldReader.h"
#include "engine/ui/Button.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"

namespace KorvelDevTools
{
using KorvelFramework::AlertManager;
using KorvelFramework::DialogManager;
using KorvelFramework::LanguageManager;

void FrameworkTestPanel::OnCreate()
{
    Dialog::OnCreate();
    Bind("ToastBtn", [] { AlertManager::Instance().ShowLan("sdk_auth_suc", 1.6f); });
    Bind("AlertOkBtn", [] { AlertManager::Instance().AlertOK("show inters ad"); });
    Bind("AlertOkCancelBtn", [] { AlertManager::Instance().AlertOkAndCancel("show reward ad", {}, {}); });
    Bind("LoadingBtn", [] { AlertManager::Instance().ShowLoading(5.0f, LanguageManager::Instance().GetText("sdk_loading")); });
    Bind("PrivacyBtn", [] {
        // Read at each press. Only a width above the height picks the first template: 1920 x 1080
        // gives PrivacyLSPanel, a square 1000 x 1000 gives PrivacyPPanel.
        const glm::vec2 reference = KorvelFramework::FrameworkConfig::ReferenceResolution;
        DialogManager::Instance().Create(reference.x > reference.y ? "SDKWidgets/Privacy/PrivacyLSPanel"
                                                                   : "SDKWidgets/Privacy/PrivacyPPanel");
    });
    Bind("ListBtn", [] { DialogManager::Instance().Create(LIST_PATH); });
}

// A path without a Button is skipped silently, so a misspelt name shows up only as a dead button.
void FrameworkTestPanel::Bind(const char* button, std::function<void()> action)
{
    // The buttons are children of the panel and go with it, so their subscriptions need no undoing.
    if (engine::Button* found = GetCompoentWithPath<engine::Button>(button))
        found->onClick.Subscribe(std::move(action));
}

void FrameworkTestPanel::ReadFields(FrameworkTestPanel& panel, base::FieldReader& fields) { Dialog::ReadFields(panel, fields); }

} // namespace KorvelDevTools
