#pragma once

#include "engine/core/Ref.h"
#include "gamekit/tween/TweenCase.h"

namespace engine
{
class CanvasGroup;
}

namespace gamekit
{

/// A user-interface object that fades in and out through its canvas group (a dimming background):
/// shown it blocks touches, hidden it lets them through. Pages keep these as fields.
class UIFadeAnimation
{
public:
    UIFadeAnimation() = default;
    explicit UIFadeAnimation(engine::CanvasGroup* group);

    /// Fades to alpha 1 over `duration` seconds (activating the object).
    void Show(float duration = 0.3f, bool immediately = false);
    /// Fades to alpha 0 and deactivates the object.
    void Hide(float duration = 0.3f, bool immediately = false);
    const TweenCase& GetCase() const { return fadeCase; }

private:
    engine::Ref<engine::CanvasGroup> group;
    TweenCase fadeCase;
};

} // namespace gamekit
