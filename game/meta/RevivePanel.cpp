/*
 * Runs the revive offer from showing to answer. Show opens a numbered offer and starts the slide,
 * the fade and the heart; a button then sets `answered` and starts Hide, whose fade finally
 * switches the canvas off. Skip reports the loss at once and schedules the adverts, while revive
 * asks for a video. The video's two callbacks and the time-out all meet in AnswerVideo, which lets
 * the first through to GameCommands::Revive. The offer number and waitingForVideo together decide
 * whether an answer still counts.
 */
#include "game/meta/RevivePanel.h"

#include <cmath>
#include <vector>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/tween/Tween.h"
#include "sdk/core/KVSDKManager.h"
#include "game/records/GameCommands.h"
#include "game/records/LevelContext.h"

namespace game
{

void RevivePanel::ReadFields(RevivePanel& panel, base::FieldReader& fields)
{
    panel.hiddenPos = fields.Vec2("hiddenPos", panel.hiddenPos);
    panel.shownPos = fields.Vec2("shownPos", panel.shownPos);
    panel.showDuration = fields.Float("showDuration", panel.showDuration);
    panel.backgroundAlpha = fields.Float("backgroundAlpha", panel.backgroundAlpha);
    panel.heartAnimDuration = fields.Float("heartAnimDuration", panel.heartAnimDuration);
    panel.answerTimeout = fields.Float("answerTimeout", panel.answerTimeout);
    // HeartPulse divides by this value. Written as a negated "above", the test also refuses NaN,
    // which "<= 0" would let pass.
    if (!(panel.heartAnimDuration > 0.0f))
    {
        fields.Fail("heartAnimDuration", "must be above 0");
    }
    if (!(panel.answerTimeout > 0.0f))
    {
        fields.Fail("answerTimeout", "must be above 0");
    }
    if (fields.Has("heartScaleCurve"))
    {
        const base::FieldReader curve = fields.Member("heartScaleCurve");
        std::vector<engine::AnimationCurve::Key> keys;
        // The curve is taken whole or not at all: an empty list or one bad key fails the field and
        // leaves the panel's present curve in place.
        bool valid = curve.IsArray() && curve.Size() > 0;
        for (std::size_t i = 0; valid && i < curve.Size(); ++i)
        {
            const base::FieldReader key = curve.Item(i);
            if (!key.IsArray() || key.Size() != 2 || !key.Item(0).IsNumber() || !key.Item(1).IsNumber())
            {
                valid = false;
                break;
            }
            keys.push_back({static_cast<float>(key.Item(0).AsNumber()), static_cast<float>(key.Item(1).AsNumber())});
        }
        if (valid)
        {
            panel.heartScaleCurve = engine::AnimationCurve(std::move(keys));
        }
        else
        {
            fields.Fail("heartScaleCurve", "expected a list of [time, scale] keys");
        }
    }
}

void RevivePanel::OnCreate()
{
    // The name must equal the one OnSkipClicked passes to Invoke.
    RegisterInvokable("DelyTime", [this] { DelyTime(); });
    panel = engine::SceneLookup::Child(GetSceneObject(), "Panel");
    heart = engine::SceneLookup::Child(GetSceneObject(), "Panel/Heart");
    background = engine::SceneLookup::Component<engine::UiImage>(GetSceneObject(), "Background");
    if (auto* button = engine::SceneLookup::Component<engine::Button>(GetSceneObject(), "Panel/ReviveButton"))
    {
        reviveClick = engine::Subscription(button->onClick, [this] { OnReviveClicked(); });
    }
    if (auto* button = engine::SceneLookup::Component<engine::Button>(GetSceneObject(), "Panel/SkipButton"))
    {
        skipClick = engine::Subscription(button->onClick, [this] { OnSkipClicked(); });
    }
    // Closed until the first Show, whatever state the canvas was authored in.
    SetCanvasEnabled(false);
}

void RevivePanel::SetCanvasEnabled(bool enabled)
{
    if (auto* canvas = GetSceneObject().GetComponent<engine::Canvas>())
    {
        canvas->SetEnabled(enabled);
    }
}

void RevivePanel::Show()
{
    shown = true;
    answered = false;
    waitingForVideo = false;
    // Makes answers to earlier showings stale: a video asked for in offer 1 still carries 1 when
    // offer 2 is open, and AnswerVideo drops it.
    ++offer;
    timeout.Kill();
    SetCanvasEnabled(true);
    slide.Kill();
    // A hide may still be fading; left alive, its completion would clear `shown` and switch the
    // canvas off under the new offer.
    fade.Kill();
    if (panel)
    {
        if (auto* rect = panel->GetComponent<engine::UiRect>())
        {
            // Placed at the start by hand, so the panel is not seen at its old position before the
            // tween's first step.
            rect->SetAnchoredPosition(hiddenPos);
            slide = gamekit::Tween::DoFloat(0.0f, 1.0f, showDuration, [this, rect](float t) {
                        rect->SetAnchoredPosition(hiddenPos + (shownPos - hiddenPos) * t);
                    })
                        .SetEasing(gamekit::Ease::SineOut)
                        .SetTarget(panel.Get());
        }
    }
    if (background)
    {
        engine::UiImage* image = background.Get();
        image->color.a = 0.0f;
        fade = gamekit::Tween::DoFloat(0.0f, backgroundAlpha, showDuration, [image](float a) { image->color.a = a; })
                   .SetTarget(image);
    }
    // When Show interrupts a hide, the old pulse is still running; stopping it keeps a single
    // routine writing the heart's scale.
    StopHeart();
    if (heart)
    {
        heartRoutine = StartRoutine(HeartPulse());
    }
}

engine::Routine RevivePanel::HeartPulse()
{
    float t = 0.0f;
    while (true)
    {
        // The endless loop must give up control here on every pass, or the frame would never
        // finish.
        co_await engine::NextFrame{};
        // The remainder carries over, so the rhythm does not drift: with a period of 0.9, 0.85 +
        // 0.1 wraps to 0.05, and the curve is read at about 0.056.
        t = std::fmod(t + engine::Time::DeltaTime(), heartAnimDuration);
        if (engine::SceneObject* object = heart.Get())
        {
            object->GetTransform().SetLocalScale(glm::vec3(heartScaleCurve.Evaluate(t / heartAnimDuration)));
        }
    }
}

void RevivePanel::StopHeart()
{
    // 0 stands for "no routine", which makes repeated calls harmless.
    if (heartRoutine != 0)
    {
        StopRoutine(heartRoutine);
        heartRoutine = 0;
    }
}

void RevivePanel::Hide()
{
    if (!shown)
    {
        return;
    }
    slide.Kill();
    fade.Kill();
    if (panel)
    {
        if (auto* rect = panel->GetComponent<engine::UiRect>())
        {
            // Starts from where the panel is now, so a hide during the slide-in does not jump to
            // shownPos first.
            const glm::vec2 from = rect->GetAnchoredPosition();
            slide = gamekit::Tween::DoFloat(0.0f, 1.0f, showDuration, [this, rect, from](float t) {
                        rect->SetAnchoredPosition(from + (hiddenPos - from) * t);
                    })
                        .SetEasing(gamekit::Ease::SineIn)
                        .SetTarget(panel.Get());
        }
    }
    const float from = background ? background->color.a : 0.0f;
    engine::UiImage* image = background.Get();
    // Runs even without a background image, because its completion is what closes the panel: it
    // clears `shown`, turns the canvas off and stops the heart.
    fade = gamekit::Tween::DoFloat(from, 0.0f, showDuration,
                                   [image](float a) {
                                       if (image != nullptr)
                                       {
                                           image->color.a = a;
                                       }
                                   })
               .SetTarget(this)
               .OnComplete([this] {
                   shown = false;
                   SetCanvasEnabled(false);
                   StopHeart();
               });
}

void RevivePanel::OnReviveClicked()
{
    if (!shown || answered)
    {
        return;
    }
    answered = true;
    // Set, like the time-out below, before ShowReward is called, so an answer given inside that
    // call is accepted and also ends the timer.
    waitingForVideo = true;
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    const unsigned askedOffer = offer;
    // The video callbacks may come after the panel is gone, so they hold a Ref and do nothing once
    // it yields null.
    engine::Ref<engine::Component> self(this);
    // A platform that never answers would leave the level waiting for ever: after the time-out the offer
    // counts as refused, and an answer that still comes is ignored.
    timeout = gamekit::Tween::DelayedCall(
                  answerTimeout,
                  [this, askedOffer] {
                      if (waitingForVideo && askedOffer == offer)
                      {
                          base::Log::Warning("RevivePanel: the revive video did not answer in " +
                                               std::to_string(static_cast<int>(answerTimeout)) +
                                               " s; the level ends");
                          AnswerVideo(askedOffer, false);
                      }
                  },
                  true)
                  .SetTarget(this);
    // The first callback reports a watched video, the second a failed one; both pass the number of
    // the offer that asked.
    KorvelSDK::KVSDKManager::Instance().ShowReward(
        [self, askedOffer] {
            if (auto* alive = static_cast<RevivePanel*>(self.Get()))
            {
                alive->AnswerVideo(askedOffer, true);
            }
        },
        [self, askedOffer] {
            if (auto* alive = static_cast<RevivePanel*>(self.Get()))
            {
                alive->AnswerVideo(askedOffer, false);
            }
        });
    // The panel leaves while the video is still pending. That does not lose the answer, since
    // AnswerVideo tests waitingForVideo and the offer number, not `shown`.
    Hide();
}

void RevivePanel::AnswerVideo(unsigned askedOffer, bool success)
{
    // Whichever of the callbacks and the time-out comes first clears waitingForVideo, so later
    // ones stop here and Revive is called once per video.
    if (!waitingForVideo || askedOffer != offer)
    {
        return;
    }
    waitingForVideo = false;
    timeout.Kill();
    OnRewardWatched(success);
}

void RevivePanel::OnSkipClicked()
{
    if (!shown || answered)
    {
        return;
    }
    // Shares its flag with the revive button, so only the first press of either counts in a
    // showing.
    answered = true;
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    GameCommands::Revive(false);
    Hide();
    // The delay starts at the tap and runs alongside the hide, which takes showDuration seconds.
    Invoke("DelyTime", SKIP_ADVERT_DELAY);
}

void RevivePanel::OnRewardWatched(bool success)
{
    // Makes no check of its own; the guard against late and repeated answers is in AnswerVideo.
    GameCommands::Revive(success);
}

void RevivePanel::DelyTime()
{
    // The level id is read when the delay ends, not at the moment of the skip.
    KorvelSDK::KVSDKManager::Instance().ShowInsterByOther(LevelContext::Get().LevelId(), nullptr, "");
    KorvelSDK::KVSDKManager::Instance().ShowBanner({0.0f, 0.0f, 0.0f, 0.0f});
}

} // namespace game
