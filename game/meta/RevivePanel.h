#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gamekit/tween/TweenCase.h"

namespace engine
{
class Canvas;
class FieldReader;
class SceneObject;
class UiImage;
} // namespace engine

namespace game
{

/// The revive offer shown when the countdown runs out for the first time in a level: a rewarded video
/// buys 10 more seconds, a tap on "skip" ends the level. A panel with its own canvas inside the in-game
/// page, enabled only while shown.
///
/// Parts found below it: "Background" (an image faded to `backgroundAlpha`), "Panel" (slides between
/// `hiddenPos` and `shownPos`) with "Panel/ReviveButton" and "Panel/SkipButton".
class RevivePanel : public engine::Component
{
public:
    glm::vec2 hiddenPos{0.0f, -1400.0f};
    glm::vec2 shownPos{0.0f, 0.0f};
    /// Seconds of every slide and fade.
    float showDuration = 0.3f;
    float backgroundAlpha = 0.6f;
    /// Seconds from a skip to the interstitial request.
    static constexpr float SKIP_ADVERT_DELAY = 2.5f;

    /// Slides the panel in.
    void Show();
    /// Slides it out; its canvas goes off when the fade is over.
    void Hide();
    /// True from Show until the hide's fade ends.
    bool IsShown() const { return shown; }

    /// The revive button: a rewarded video, the panel hiding at once without waiting for it.
    void OnReviveClicked();
    /// The skip button: the level is lost; an interstitial is asked for 2.5 s later.
    void OnSkipClicked();
    /// A video's result: success revives, anything else loses the level.
    void OnRewardWatched(bool success);
    /// The interstitial and banner after a skip.
    void DelyTime();

    /// Reads "hiddenPos", "shownPos", "showDuration", "backgroundAlpha".
    static void ReadFields(RevivePanel& panel, engine::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void SetCanvasEnabled(bool enabled);

    bool shown = false;
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::UiImage> background;
    gamekit::TweenCase slide;
    gamekit::TweenCase fade;
    engine::Subscription reviveClick;
    engine::Subscription skipClick;
};

} // namespace game
