#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gamekit/tween/TweenCase.h"
#include "gamekit/ui/UIPage.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class SceneObject;
class UiImage;
} // namespace engine

namespace game
{

class FinishBehavior;

/// The finish page: the input surface of the finish. Holding a finger anywhere on it delivers the
/// swallowed props to the customers; letting go pauses. Its progress bar counts the props sent against
/// all the level's props, and its bar layer holds the customers' fill bars.
///
/// Parts found below it: "Hint" (a label), "Progress/Fill" (a filled image), "Bars" (the layer of the
/// customers' bars). The page's own object takes the presses (a full-screen image with a pointer trigger).
class UIFinish : public gamekit::UIPage
{
public:
    /// Path of the page below the canvas, for scripted input ("press" holds it).
    static constexpr const char* PATH = "Canvas/Finish";
    /// Seconds the progress bar takes to follow a new value.
    static constexpr float PROGRESS_DURATION = 0.1f;

    /// The finish being played (given by the finish when it starts).
    void InjectFinish(FinishBehavior* finish);
    FinishBehavior* GetFinish() const;

    /// The progress shown, 0..1.
    float Progress() const;
    /// Moves the progress bar to a new value; a value given while the bar is still moving replaces it.
    void SetProgress(float value);

    /// A finger went down on the page: the finish fills.
    void OnPointerDown();
    /// The finger went up: the finish pauses.
    void OnPointerUp();

    /// Where the customers' fill bars go (the page itself when it has no bar layer).
    engine::SceneObject* BarLayer() const;

    /// See gamekit::UIPage.
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    /// Nothing is authored on the page itself.
    static void ReadFields(UIFinish& page, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Component> finish;
    engine::Ref<engine::UiImage> progressFill;
    gamekit::TweenCase progressCase;
    float progress = 0.0f;
    engine::Subscription down;
    engine::Subscription up;
};

} // namespace game
