#include "sdk/core/KVScreens.h"

#include "framework/core/FrameworkConfig.h"
#include "framework/core/utility/Debug.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

void KVScreens::OpenDialog(const std::string& path, std::function<void(int result)> closed)
{
    Debug::LogSDK("KVScreens.OpenDialog.fail: no dialog service for " + path);
    if (closed)
        closed(0);
}

void KVScreens::ShowLoading(float) {}
void KVScreens::HideLoading() {}
void KVScreens::Toast(const std::string& text, float) { Debug::LogSDK("Toast " + text); }

void KVScreens::AlertOK(const std::string& message, std::function<void()>)
{
    Debug::LogSDK("KVScreens.AlertOK.fail: no alert service for " + message);
}

void KVScreens::AlertOkAndCancel(const std::string& message, std::function<void()>, std::function<void()> cancel)
{
    Debug::LogSDK("KVScreens.AlertOkAndCancel.fail: no alert service for " + message);
    if (cancel)
        cancel();
}

std::string KVScreens::Text(const std::string& key) { return key; }

bool KVScreens::IsLandscape()
{
    return KorvelFramework::FrameworkConfig::ReferenceResolution.x > KorvelFramework::FrameworkConfig::ReferenceResolution.y;
}

} // namespace KorvelSDK
