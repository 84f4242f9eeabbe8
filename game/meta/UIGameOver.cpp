/*
 * Runs the level-failed card on delayed calls and tweens. Showing puts the parts away and fades
 * the background in; 0.24 s later the title and the continue button pop in, the no-thanks delay
 * starts and the page is reported open. Hiding cancels what is still pending and reports the page
 * closed after 0.3 s. The tween handles are fields, so a later show or hide can kill what an
 * earlier one left running.
 */
#include "game/meta/UIGameOver.h"

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"

namespace game
{
namespace
{
constexpr float CARD_SCALE = 1.1f;
constexpr float BUTTON_SCALE = 1.05f;
constexpr float POP_SECONDS = 0.5f;
constexpr float FADE_SECONDS = 0.3f;
constexpr float HIDE_SECONDS = 0.3f;
// The continue button breathes between its size and 5 % more, 0.9 s a breath.
constexpr float PULSE_SCALE = 1.05f;
constexpr float PULSE_LEG = 0.45f;
} // namespace

void UIGameOver::ReadFields(UIGameOver& page, base::FieldReader& fields)
{
    page.noThanksDelay = fields.Float("noThanksDelay", page.noThanksDelay);
    if (page.noThanksDelay < 0.0f)
    {
        fields.Fail("noThanksDelay", "must not be negative");
    }
}

void UIGameOver::OnCreate()
{
    engine::SceneObject& root = GetSceneObject();
    levelFailed = gamekit::UIScalableObject(engine::SceneLookup::Child(root, "LevelFailed"));
    continueButton = gamekit::UIScalableObject(engine::SceneLookup::Child(root, "ContinueButton"));
    backgroundFade = gamekit::UIFadeAnimation(engine::SceneLookup::Component<engine::CanvasGroup>(root, "Background"));
    noThanksButton = engine::SceneLookup::Child(root, "NoThanksButton");
    noThanksText = engine::SceneLookup::Child(root, "NoThanksText");
    if (auto* button = engine::SceneLookup::Component<engine::Button>(root, "ContinueButton"))
    {
        continueClick = engine::Subscription(button->onClick, [this] { ContinueButton(); });
    }
    if (auto* button = engine::SceneLookup::Component<engine::Button>(root, "NoThanksButton"))
    {
        noThanksClick = engine::Subscription(button->onClick, [this] { NoThanksButton(); });
    }
}

void UIGameOver::PlayShowAnimation()
{
    // The parts are put away first, so a second showing does not begin with what the last one left
    // on screen.
    levelFailed.Hide(CARD_SCALE, POP_SECONDS, true);
    continueButton.Hide(CARD_SCALE, POP_SECONDS, true);
    HideNoThanksButton();
    backgroundFade.Show(FADE_SECONDS);
    // Two shows in quick succession would otherwise run the pop-in twice and report the page open
    // twice.
    popIn.Kill();
    popIn = gamekit::Tween::DelayedCall(POP_IN_DELAY, [this] {
                levelFailed.Show(CARD_SCALE, POP_SECONDS);
                ShowNoThanksButton(noThanksDelay, false);
                continueButton.Show(BUTTON_SCALE, POP_SECONDS);
                // A pulse from an earlier showing may still run; two scale tweens would pull the
                // same button in different directions.
                continuePingPongCase.Kill();
                if (engine::SceneObject* button = continueButton.GetObject())
                {
                    // The pulse starts when the pop-in has brought the button to full size: started at
                    // once it would swing between the pop-in's 0 and 1.05.
                    continuePingPongCase = gamekit::Tween::DoScale(button->GetTransform(), PULSE_SCALE, PULSE_LEG)
                                               .SetDelay(POP_SECONDS)
                                               .SetEasing(gamekit::Ease::QuadIn)
                                               .SetPingPong(gamekit::Ease::QuadOut)
                                               .SetUnscaledTime();
                }
                gamekit::UIController::OnPageOpened(this);
            }).SetTarget(this);
}

void UIGameOver::PlayHideAnimation()
{
    HiddenPageDelay = HIDE_SECONDS;
    // A hide before the pop-in came: the pop-in must not come afterwards.
    popIn.Kill();
    // The same holds for the no-thanks delay: at the default 1.5 s, a hide 1 s after the pop-in
    // would otherwise see the button appear on a closing page.
    noThanksCase.Kill();
    backgroundFade.Hide(FADE_SECONDS);
    gamekit::Tween::DelayedCall(HiddenPageDelay, [this] {
        // Shown again meanwhile, the new showing keeps its pulse.
        if (continuePingPongCase.IsActive() && !IsPageDisplayed())
        {
            continuePingPongCase.Kill();
        }
        gamekit::UIController::OnPageClosed(this);
    }).SetTarget(this);
}

void UIGameOver::ShowNoThanksButton(float delayToShow, bool immediately)
{
    // Only the latest request counts, so a delay still running is dropped even when the button is
    // to appear now.
    noThanksCase.Kill();
    // Both paths below share this step. It reads the references when it runs, not when it is
    // scheduled, and skips a part that is not there.
    const auto show = [this] {
        for (engine::SceneObject* object : {noThanksButton.Get(), noThanksText.Get()})
        {
            if (object != nullptr)
            {
                object->SetActive(true);
            }
        }
    };
    if (immediately)
    {
        show();
        return;
    }
    noThanksCase = gamekit::Tween::DelayedCall(delayToShow, show).SetTarget(this);
}

void UIGameOver::HideNoThanksButton()
{
    // Without this, a delay still running would switch the button back on after it was hidden.
    noThanksCase.Kill();
    for (engine::SceneObject* object : {noThanksButton.Get(), noThanksText.Get()})
    {
        if (object != nullptr)
        {
            object->SetActive(false);
        }
    }
}

void UIGameOver::ContinueButton()
{
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    // The page does not close itself here: each click raises the event again, and what follows is
    // up to the listeners.
    continued.Invoke();
}

void UIGameOver::NoThanksButton()
{
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    declined.Invoke();
}

} // namespace game
