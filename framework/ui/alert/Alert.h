#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Animator;
class Label;
class UiImage;
} // namespace engine

namespace KorvelFramework
{

/// The toast ("Widgets/CW_Alert"): a line of text on a background that shows for a while, then plays
/// its animator's "AlertAnimationOut" state and is destroyed when that state has played out. Made by
/// AlertManager::Show, never through the dialog manager. Parts: "AlertBg" (image) and
/// "AlertBg/MessgaeText" (label).
class Alert : public Dialog
{
public:
    /// The animator state played on the way out.
    static constexpr const char* OUT_STATE = "AlertAnimationOut";
    /// Narrowest background, in canvas units.
    static constexpr float MIN_WIDTH = 500.0f;
    /// Widest background, as a share of the screen's width in pixels.
    static constexpr float MAX_SCREEN_SHARE = 0.56f;

    /// Shows the text, its area sized as the toast rule says: the text's width, at least MIN_WIDTH, and
    /// (for texts wider than that) at most MAX_SCREEN_SHARE of the screen's width; the background adds the
    /// label's margins around that area. A longer text wraps and the background grows to hold its lines.
    void SetMessage(const std::string& message);
    /// The background width for a text of this preferred width on a screen this many pixels wide.
    static float BackgroundWidth(float textWidth, int screenWidth);
    /// Starts the out-animation; the toast is destroyed when it ends (at once without an animator).
    void CloseToast();
    /// The message label, or null.
    engine::Label* GetMessageLabel() const;

    static void ReadFields(Alert& alert, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::UiImage> _bgImage;
    engine::Ref<engine::Label> _messageText;
    engine::Ref<engine::Animator> _animator;
    bool closingToast = false;
};

} // namespace KorvelFramework
