#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/ui/dialog/BaseComponent.h"
#include "framework/ui/dialog/UIResult.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class UiPointerTrigger;
struct UiPointerEvent;
} // namespace engine

namespace KorvelFramework
{

class DialogShowHideBaseAnim;

/// The opener's answer when a dialog has been destroyed.
using DialogCallback = std::function<void(UIResult)>;

/// A framework screen shown through the DialogManager: a template object on the dialog canvas (or a
/// parent of the opener's), optionally behind a mask, closed with or without its hide animations. Its
/// Result reaches the opener's callback in the destroy step, which runs exactly once however often the
/// dialog is closed. Subclasses (the SDK's panels) extend Init and store OK, Cancel or a value of their
/// own in Result before closing.
///
/// Template fields: "closeButton" (path of a button below the object whose click closes the dialog).
class Dialog : public BaseComponent
{
public:
    /// The button whose click closes the dialog; may be empty.
    engine::Ref<engine::Button> CloseButton;
    /// Handed to the close callback; Init sets it to None.
    UIResult Result = UIResult::None;
    /// The resource path the dialog was created from.
    std::string DialogPath;
    /// Whether a tap on a ClickDisappear mask may close the dialog.
    bool touchEnable = true;

    /// Called by the manager right after the copy is made: Result = None, the show/hide animations of the
    /// root object collected (the first one reports the end of its show animation to ShowAnimEnd), the
    /// close button bound. Overrides call this first.
    virtual void Init(const std::any& param);
    /// Runs when the show animation has ended (nothing in the base).
    virtual void ShowAnimEnd();
    /// Closes with the hide animations (`_anim` true; the destroy step waits for the longest out-duration)
    /// or at once. A second call while closing does nothing.
    virtual void Close(bool _anim = true);

    /// Bound to CloseButton: Close(true).
    void OnCloseBtnClick();
    /// Bound to a ClickDisappear mask: Close(true) while touchEnable.
    void OnClickMask();
    /// Remembers the mask made for the dialog; with `_clickDisappear` a tap on it closes the dialog.
    void InitMask(engine::SceneObject* maskObj, bool _clickDisappear);
    /// Replaces the opener's callback (the manager's own bookkeeping is kept).
    void InitCallback(DialogCallback callback);
    /// Colours the mask's image.
    void SetMaskColor(const glm::vec4& _color);
    /// Sets the mask's alpha to 0 (it does not animate).
    void FadeInMask(float _time);

    /// The mask object made for the dialog, or null.
    engine::SceneObject* GetMask() const { return mask.Get(); }
    /// True from the first Close until the dialog is gone.
    bool IsClosing() const { return closing; }

    /// Reads "closeButton".
    static void ReadFields(Dialog& dialog, base::FieldReader& fields);

protected:
    void OnCreate() override;
    /// A dialog destroyed by other means than its destroy step (its parent went) is forgotten by the
    /// manager, so its path may open again.
    void OnDestroy() override;

private:
    friend class DialogManager;

    /// Destroys the object and the mask, answers the opener, lets the queue go on. Runs once.
    void DestroyStep();
    /// Arms a fallback so a hide animation that never reports its end cannot keep the dialog forever.
    void ArmCloseFallback(float seconds);
    void Unbind();

    DialogCallback _closedCallback;
    engine::Ref<engine::SceneObject> mask;
    std::vector<engine::Ref<DialogShowHideBaseAnim>> _showHideEffects;
    std::string closeButtonPath;
    engine::Event<>::Id closeListener = 0;
    engine::Ref<engine::UiPointerTrigger> maskTrigger;
    engine::Event<const engine::UiPointerEvent&>::Id maskListener = 0;
    bool closing = false;
    bool destroyed = false;
};

} // namespace KorvelFramework
