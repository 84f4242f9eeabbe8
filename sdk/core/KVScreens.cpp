#include "sdk/core/KVScreens.h"

#include "framework/core/FrameworkConfig.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"

namespace KorvelSDK
{

void KVScreens::OpenDialog(const std::string& path, std::function<void(int result)> closed)
{
    KorvelFramework::DialogManager::Instance().Open(path, [closed = std::move(closed)](KorvelFramework::UIResult result) {
        if (closed)
            closed(static_cast<int>(result));
    });
}

void KVScreens::ShowLoading(float timeout) { KorvelFramework::AlertManager::Instance().ShowLoading(timeout); }

void KVScreens::HideLoading()
{
    // Nothing to hide when no overlay was ever shown; do not build the alert canvas for it.
    if (KorvelFramework::AlertManager* alerts = KorvelFramework::AlertManager::Existing())
        alerts->HideLoading();
}

void KVScreens::Toast(const std::string& text, float seconds) { KorvelFramework::AlertManager::Instance().Show(text, seconds); }

void KVScreens::AlertOK(const std::string& message, std::function<void()> ok)
{
    KorvelFramework::AlertManager::Instance().AlertOK(message, std::move(ok));
}

void KVScreens::AlertOkAndCancel(const std::string& message, std::function<void()> ok, std::function<void()> cancel)
{
    // A box that cannot open (one of the same path is open) runs neither action: answer Cancel, so
    // the request that asked does not wait for ever.
    std::function<void()> onCancel = cancel;
    if (!KorvelFramework::AlertManager::Instance().AlertOkAndCancel(message, std::move(ok), std::move(cancel)) &&
        onCancel)
        onCancel();
}

std::string KVScreens::Text(const std::string& key) { return KorvelFramework::LanguageManager::Instance().GetText(key); }

bool KVScreens::IsLandscape()
{
    return KorvelFramework::FrameworkConfig::ReferenceResolution.x > KorvelFramework::FrameworkConfig::ReferenceResolution.y;
}

} // namespace KorvelSDK
