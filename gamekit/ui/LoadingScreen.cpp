/*
 * Counts real time each frame and, once the game has signalled readiness and the minimum time is
 * over, fades the canvas group out, deactivates the object and raises the hidden event. The signal
 * and the reference to the current screen live in a session-wide slot, which is why readiness can
 * be signalled before a screen exists.
 */
#include "gamekit/ui/LoadingScreen.h"

#include "base/FieldReader.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "gamekit/tween/Tween.h"

namespace gamekit
{
namespace
{
struct LoadingState
{
    bool readyToHide = false;
    engine::Ref<LoadingScreen> shown;
};

engine::ServiceSlot<LoadingState> stateSlot;

LoadingState& TheState() { return stateSlot.Get(); }
} // namespace

void LoadingScreen::MarkAsReadyToHide()
{
    TheState().readyToHide = true;
}

bool LoadingScreen::IsShown()
{
    const auto& shown = TheState().shown;
    return shown.IsAlive() && shown->GetSceneObject().IsActiveInHierarchy();
}

namespace
{
engine::ServiceSlot<engine::Event<>> onHiddenSlot;
} // namespace

engine::Event<>& LoadingScreen::OnHidden() { return onHiddenSlot.Get(); }

void LoadingScreen::OnCreate()
{
    TheState().shown = engine::Ref<LoadingScreen>(this);
}

void LoadingScreen::OnDestroy()
{
    // The fade's completion action captures this screen, so it must not outlive it.
    fade.Kill();
    // A newer screen may have registered itself meanwhile; its entry must stay.
    if (TheState().shown.Get() == this)
        TheState().shown.Reset();
}

void LoadingScreen::OnUpdate()
{
    shownFor += engine::Time::UnscaledDeltaTime();
    // The small tolerance absorbs float rounding, so summed frame times landing just under 0.5
    // still count as 0.5. The hiding flag keeps the fade from starting twice.
    if (!hiding && TheState().readyToHide && shownFor + 1e-5f >= minimumDuration)
        StartHiding();
}

void LoadingScreen::StartHiding()
{
    hiding = true;
    TheState().readyToHide = false; // a later loading screen waits for its own signal
    auto finish = [this]
    {
        // Deactivated before the event, so listeners that ask IsShown already get false.
        GetSceneObject().SetActive(false);
        OnHidden().Invoke();
    };
    auto* group = GetSceneObject().GetComponent<engine::CanvasGroup>();
    // With nothing to fade, or no time to fade in, the screen disappears within this call.
    if (!group || fadeDuration <= 0.0f)
    {
        finish();
        return;
    }
    group->blocksRaycasts = false;
    fade = Tween::DoAlpha(*group, 0.0f, fadeDuration).SetUnscaledTime().OnComplete(finish);
}

void LoadingScreen::ReadFields(LoadingScreen& screen, base::FieldReader& fields)
{
    // The current values serve as fallbacks.
    screen.minimumDuration = fields.Float("minimumDuration", screen.minimumDuration);
    screen.fadeDuration = fields.Float("fadeDuration", screen.fadeDuration);
}

void LoadingScreen::Shutdown()
{
    stateSlot.Shutdown();
    onHiddenSlot.Shutdown();
}

} // namespace gamekit
