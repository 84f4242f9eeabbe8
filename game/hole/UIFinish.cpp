/*
 * Runs the finish page: holding a finger on it fills, letting go stops, and a bar shows the
 * progress. OnCreate finds the bar and hooks up the pointer events, which are passed on to the
 * FinishBehavior given by InjectFinish. Until one is injected, presses do nothing.
 */
#include "game/hole/UIFinish.h"

#include <algorithm>
#include <cmath>

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerTrigger.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "game/hole/FinishBehavior.h"

namespace game
{

void UIFinish::ReadFields(UIFinish&, base::FieldReader&) {}

void UIFinish::OnCreate()
{
    progressFill = engine::SceneLookup::Component<engine::UiImage>(GetSceneObject(), "Progress/Fill");
    auto* trigger = GetSceneObject().GetComponent<engine::UiPointerTrigger>();
    if (trigger == nullptr)
    {
        trigger = GetSceneObject().AddComponent<engine::UiPointerTrigger>();
    }
    down = engine::Subscription(trigger->onPointerDown, [this](const engine::UiPointerEvent&) { OnPointerDown(); });
    up = engine::Subscription(trigger->onPointerUp, [this](const engine::UiPointerEvent&) { OnPointerUp(); });
}

void UIFinish::InjectFinish(FinishBehavior* newFinish)
{
    finish = engine::Ref<engine::Component>(newFinish);
}

FinishBehavior* UIFinish::GetFinish() const
{
    // The reference is stored as a plain Component; the cast holds because InjectFinish accepts
    // nothing but a FinishBehavior.
    return static_cast<FinishBehavior*>(finish.Get());
}

float UIFinish::Progress() const
{
    // While the tween runs this is the amount on screen, which trails the value last set; without
    // a bar it is that value itself.
    return progressFill ? progressFill->GetFillAmount() : progress;
}

void UIFinish::SetProgress(float value)
{
    // NaN and both infinities become 0, and other values are clamped, so 1.3 becomes 1. NaN has to
    // be caught first, as std::clamp would let it through.
    progress = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    // Stop the previous tween first, or two of them would write the same fill amount.
    progressCase.Kill();
    if (progressFill)
    {
        progressCase = gamekit::Tween::DoFillAmount(*progressFill, progress, PROGRESS_DURATION);
    }
}

void UIFinish::OnPointerDown()
{
    if (FinishBehavior* running = GetFinish(); running != nullptr && IsPageDisplayed())
    {
        running->StartFilling();
    }
}

void UIFinish::OnPointerUp()
{
    // Unlike the press, a release is not tied to the page being displayed, so filling can also be
    // stopped while the page closes.
    if (FinishBehavior* running = GetFinish())
    {
        running->StopFilling();
    }
}

engine::SceneObject* UIFinish::BarLayer() const
{
    engine::SceneObject* bars = engine::SceneLookup::Child(GetSceneObject(), "Bars");
    return bars != nullptr ? bars : &GetSceneObject();
}

void UIFinish::PlayShowAnimation()
{
    if (engine::SceneObject* hint = engine::SceneLookup::Child(GetSceneObject(), "Hint"))
    {
        gamekit::Tween::KillTweensOf(hint);
        // Start from full size: a page reopened in mid-pulse would otherwise swing between the
        // leftover scale and 1.08.
        hint->GetTransform().SetLocalScale(glm::vec3(1.0f));
        // A gentle pulse invites the player to hold.
        gamekit::Tween::DoScale(hint->GetTransform(), 1.08f, 0.45f)
            .SetEasing(gamekit::Ease::QuadIn)
            .SetPingPong(gamekit::Ease::QuadOut);
    }
    gamekit::UIController::OnPageOpened(this);
}

void UIFinish::PlayHideAnimation()
{
    // A finger still down when the page goes must not keep the drops running.
    OnPointerUp();
    if (auto* hint = engine::SceneLookup::Child(GetSceneObject(), "Hint"))
    {
        // The pulse is a ping-pong with no end set here, so it is stopped by hand.
        gamekit::Tween::KillTweensOf(hint);
    }
    gamekit::UIController::OnPageClosed(this);
}

} // namespace game
