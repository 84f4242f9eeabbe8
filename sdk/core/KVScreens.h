#pragma once

#include <functional>
#include <string>

namespace KorvelSDK
{

/// What the SDK shows through the framework's dialogs and alerts: the compliance dialogs by path,
/// the loading overlay, toasts and message boxes, and localised texts. The default goes to the
/// framework's dialog, alert and language managers; tests put a recording stand-in in its place
/// (KVSDKManager::SetScreens).
class KVScreens
{
public:
    /// Result codes of a closed dialog (the framework's UIResult): OK is 1.
    static constexpr int RESULT_OK = 1;

    virtual ~KVScreens() = default;

    /// Opens the dialog at `path` (queued behind open ones); `closed` gets its result code.
    virtual void OpenDialog(const std::string& path, std::function<void(int result)> closed);
    /// Shows the loading overlay, hidden by itself after `timeout` seconds.
    virtual void ShowLoading(float timeout);
    virtual void HideLoading();
    /// A toast with `text` for `seconds`.
    virtual void Toast(const std::string& text, float seconds);
    /// A message box with one OK button; `ok` runs when it closes with OK.
    virtual void AlertOK(const std::string& message, std::function<void()> ok);
    /// A message box with OK and Cancel; `ok` on OK, `cancel` on any other close.
    virtual void AlertOkAndCancel(const std::string& message, std::function<void()> ok, std::function<void()> cancel);
    /// The localised text of a language key.
    virtual std::string Text(const std::string& key);
    /// Whether the framework's reference resolution is wider than high (landscape dialogs).
    virtual bool IsLandscape();
};

} // namespace KorvelSDK
