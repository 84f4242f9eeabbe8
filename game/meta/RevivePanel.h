#pragma once

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gamekit/tween/TweenCase.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Canvas;
class SceneObject;
class UiImage;
} // namespace engine

namespace game
{

/// The revive offer shown when the countdown runs out for the first time in a level: a rewarded video
/// buys 10 more seconds, a tap on "skip" ends the level. A panel with its own canvas inside the in-game
/// page, enabled only while shown, with a pulsing heart.
///
/// Each showing is answered exactly once: the first of the two buttons decides, the other one and a
/// second press do nothing, and a video answer that comes after the showing was decided (or after a
/// later showing began) is ignored. A platform that never answers the video counts as a refusal after
/// `answerTimeout` seconds of real play time.
///
/// Parts found below it: "Background" (an image faded to `backgroundAlpha`), "Panel" (slides between
/// `hiddenPos` and `shownPos`) with "Panel/ReviveButton", "Panel/SkipButton" and "Panel/Heart".
class RevivePanel : public engine::Component
{
public:
    glm::vec2 hiddenPos{0.0f, -1400.0f};
    glm::vec2 shownPos{0.0f, 0.0f};
    /// Seconds of every slide and fade.
    float showDuration = 0.3f;
    float backgroundAlpha = 0.6f;
    /// The heart's scale over one pulse (time 0..1), and the pulse's period in seconds.
    engine::AnimationCurve heartScaleCurve{{{0.0f, 1.0f}, {0.15f, 1.18f}, {0.3f, 1.0f}, {0.45f, 1.12f}, {1.0f, 1.0f}}};
    float heartAnimDuration = 0.9f;
    /// Seconds of unscaled play time the video may take to answer before the offer counts as refused.
    float answerTimeout = 60.0f;
    /// Seconds from a skip to the interstitial request.
    static constexpr float SKIP_ADVERT_DELAY = 2.5f;

    /// Slides the panel in and opens a new offer.
    void Show();
    /// Slides it out; its canvas goes off and the heart stops when the fade is over.
    void Hide();
    /// True from Show until the hide's fade ends.
    bool IsShown() const { return shown; }
    /// True once this showing was decided (a button was pressed).
    bool IsAnswered() const { return answered; }
    /// True while a revive video was asked for and has not answered.
    bool IsWaitingForVideo() const { return waitingForVideo; }

    /// The revive button: a rewarded video, the panel hiding at once without waiting for it.
    void OnReviveClicked();
    /// The skip button: the level is lost; an interstitial is asked for 2.5 s later.
    void OnSkipClicked();
    /// A video's result: success revives, anything else loses the level.
    void OnRewardWatched(bool success);
    /// The interstitial and banner after a skip.
    void DelyTime();

    /// Reads "hiddenPos", "shownPos", "showDuration", "backgroundAlpha", "heartScaleCurve" ([[time,
    /// scale], …]), "heartAnimDuration" and "answerTimeout".
    static void ReadFields(RevivePanel& panel, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void SetCanvasEnabled(bool enabled);
    void AnswerVideo(unsigned askedOffer, bool success);
    void StopHeart();
    engine::Routine HeartPulse();

    bool shown = false;
    bool answered = false;
    bool waitingForVideo = false;
    // Grows with every showing, so a late answer cannot reach a later offer.
    unsigned offer = 0;
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::SceneObject> heart;
    engine::Ref<engine::UiImage> background;
    engine::RoutineId heartRoutine = 0;
    gamekit::TweenCase slide;
    gamekit::TweenCase fade;
    gamekit::TweenCase timeout;
    engine::Subscription reviveClick;
    engine::Subscription skipClick;
};

} // namespace game
