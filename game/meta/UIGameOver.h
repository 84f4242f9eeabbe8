#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gamekit/tween/TweenCase.h"
#include "gamekit/ui/UIFadeAnimation.h"
#include "gamekit/ui/UIPage.h"
#include "gamekit/ui/UIScalableObject.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class SceneObject;
} // namespace engine

namespace game
{

/// The level-failed card: a "LEVEL FAILED" title and a pulsing continue button pop in over a dimmed
/// background, and a no-thanks button appears a little later. What continuing or declining leads to is
/// wired to the buttons by whoever shows the card (the `continued` and `declined` events); the page
/// itself only plays the button sound. No flow of the game shows it yet.
///
/// Parts found below it: "Background" (a canvas group that fades), "LevelFailed", "ContinueButton",
/// "NoThanksButton" and "NoThanksText".
class UIGameOver : public gamekit::UIPage
{
public:
    /// Path of the page below the canvas, for scripted input.
    static constexpr const char* PATH = "Canvas/GameOver";
    /// Seconds from the show to the pop-in.
    static constexpr float POP_IN_DELAY = 0.24f;

    /// Seconds from the pop-in to the no-thanks button (authored).
    float noThanksDelay = 1.5f;
    /// Seconds the page takes to close; set when hiding.
    float HiddenPageDelay = 0.0f;

    /// Raised by the two buttons (after their sound).
    engine::Event<> continued;
    engine::Event<> declined;

    /// See gamekit::UIPage.
    void Initialise() override {}
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    /// Shows the no-thanks button after `delayToShow` seconds, or now when `immediately`.
    void ShowNoThanksButton(float delayToShow, bool immediately);
    void HideNoThanksButton();
    /// The continue button.
    void ContinueButton();
    /// The no-thanks button.
    void NoThanksButton();

    /// True while the continue button pulses.
    bool IsPulsing() const { return continuePingPongCase.IsActive(); }

    /// Reads "noThanksDelay".
    static void ReadFields(UIGameOver& page, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    gamekit::UIScalableObject levelFailed;
    gamekit::UIScalableObject continueButton;
    gamekit::UIFadeAnimation backgroundFade;
    engine::Ref<engine::SceneObject> noThanksButton;
    engine::Ref<engine::SceneObject> noThanksText;
    gamekit::TweenCase continuePingPongCase;
    gamekit::TweenCase popIn;
    gamekit::TweenCase noThanksCase;
    engine::Subscription continueClick;
    engine::Subscription noThanksClick;
};

} // namespace game
