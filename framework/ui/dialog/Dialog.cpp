/*
 * Runs a dialog from Init to its removal and answers the opener at most once. Init gathers the
 * animations and binds the button; Close starts the hide animations and leaves the end to
 * DestroyStep, which the longest animation or a timed fallback triggers. The destroyed flag is
 * shared by DestroyStep and OnDestroy, so whichever comes first does the cleanup and the other
 * returns at once.
 */
#include "framework/ui/dialog/Dialog.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerTrigger.h"
#include "framework/core/utility/UIUtil.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/dialog/DialogShowHideBaseAnim.h"

namespace KorvelFramework
{
namespace
{
// Time a hide animation gets beyond its out-duration before the dialog goes without it.
constexpr float CLOSE_SLACK = 0.25f;

// The parameters are taken by value because the coroutine frame must own them across the wait.
engine::Routine AfterRealSeconds(float seconds, std::function<void()> action)
{
    co_await engine::WaitSecondsRealtime{seconds};
    action();
}
} // namespace

void Dialog::OnCreate()
{
    if (!closeButtonPath.empty() && !CloseButton)
        CloseButton = GetCompoentWithPath<engine::Button>(closeButtonPath);
}

void Dialog::Init(const std::any& /*param*/)
{
    Result = UIResult::None;
    _showHideEffects.clear();
    for (DialogShowHideBaseAnim* anim : GetSceneObject().GetComponents<DialogShowHideBaseAnim>())
        _showHideEffects.emplace_back(anim);
    if (!_showHideEffects.empty())
        _showHideEffects.front()->_showAnimEnd = [this] { ShowAnimEnd(); };
    // A nonzero id means the click is already bound, so a repeated Init does not subscribe twice.
    if (CloseButton && closeListener == 0)
        closeListener = CloseButton->onClick.Subscribe([this] { OnCloseBtnClick(); });
}

void Dialog::ShowAnimEnd() {}

void Dialog::Close(bool _anim)
{
    if (closing || destroyed)
        return;
    closing = true;
    std::vector<DialogShowHideBaseAnim*> anims;
    for (const auto& anim : _showHideEffects)
        if (anim.IsAlive())
            anims.push_back(anim.Get());
    if (!_anim || anims.empty())
    {
        DestroyStep();
        return;
    }
    // The destroy step waits for the longest hide animation (the first of equal ones).
    DialogShowHideBaseAnim* longest = anims.front();
    for (DialogShowHideBaseAnim* anim : anims)
        if (anim->durationOut > longest->durationOut)
            longest = anim;
    for (DialogShowHideBaseAnim* anim : anims)
    {
        if (anim == longest)
            anim->CloseWithAnim([this] { DestroyStep(); });
        else
            anim->CloseWithAnim({});
    }
    // An animation may have finished inside CloseWithAnim, and then nothing is left to arm. A
    // longest out-duration of 0.5 s gives a fallback at 0.75 s; a negative one counts as 0 and
    // gives 0.25 s.
    if (!destroyed)
        ArmCloseFallback(std::max(longest->durationOut, 0.0f) + CLOSE_SLACK);
}

void Dialog::ArmCloseFallback(float seconds)
{
    StartRoutine(AfterRealSeconds(seconds, [this] { DestroyStep(); }));
}

void Dialog::DestroyStep()
{
    if (destroyed)
        return;
    // Set before Destroy so that OnDestroy, which follows from it, skips its own cleanup.
    destroyed = true;
    closing = true;
    Unbind();
    engine::SceneObject::Destroy(&GetSceneObject());
    DialogManager* manager = DialogManager::Existing();
    if (mask.IsAlive())
    {
        if (manager)
            manager->ReleaseMask(mask.Get());
        else
            engine::SceneObject::Destroy(mask.Get());
    }
    // Forgotten before the opener is answered, while the queue goes on only after the callback has
    // returned.
    if (manager)
        manager->Forget(*this, true);
    // Moved to a local first, so the callback stays intact while it runs even if it replaces the
    // member.
    DialogCallback callback = std::move(_closedCallback);
    _closedCallback = nullptr;
    if (callback)
        callback(Result);
    if (manager)
        manager->OnDialogGone(*this);
}

void Dialog::OnDestroy()
{
    if (destroyed)
        return;
    // Reached when the object went by other means than DestroyStep; the opener's callback is not
    // run on this way.
    destroyed = true;
    Unbind();
    if (mask.IsAlive())
        engine::SceneObject::Destroy(mask.Get());
    if (DialogManager* manager = DialogManager::Existing())
        manager->Forget(*this, false);
}

void Dialog::Unbind()
{
    // The button can be gone before the dialog, and a zero id means nothing is bound, so repeated
    // calls do nothing more.
    if (CloseButton.IsAlive() && closeListener != 0)
        CloseButton->onClick.Unsubscribe(closeListener);
    closeListener = 0;
    if (maskTrigger.IsAlive() && maskListener != 0)
        maskTrigger->onPointerClick.Unsubscribe(maskListener);
    maskListener = 0;
}

void Dialog::OnCloseBtnClick() { Close(true); }

void Dialog::OnClickMask()
{
    if (touchEnable)
        Close(true);
}

void Dialog::InitMask(engine::SceneObject* maskObj, bool _clickDisappear)
{
    mask = maskObj;
    if (!maskObj || !_clickDisappear)
        return;
    auto* trigger = maskObj->GetComponent<engine::UiPointerTrigger>();
    if (!trigger)
        trigger = maskObj->AddComponent<engine::UiPointerTrigger>();
    maskTrigger = trigger;
    maskListener = trigger->onPointerClick.Subscribe([this](const engine::UiPointerEvent&) { OnClickMask(); });
}

void Dialog::InitCallback(DialogCallback callback) { _closedCallback = std::move(callback); }

void Dialog::SetMaskColor(const glm::vec4& _color)
{
    if (!mask)
        return;
    if (auto* image = mask->GetComponent<engine::UiImage>())
        image->color = _color;
}

void Dialog::FadeInMask(float /*_time*/)
{
    if (mask)
        Utility::UIUtil::SetAlpha(*mask, 0.0f);
}

void Dialog::ReadFields(Dialog& dialog, base::FieldReader& fields)
{
    dialog.closeButtonPath = fields.String("closeButton", "");
}

} // namespace KorvelFramework
