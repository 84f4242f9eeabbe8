#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/tween/FMEase.h"

namespace engine
{
class Transform;
} // namespace engine

namespace KorvelFramework
{

/// The framework's own small tween engine (the game's tweens belong to a layer above the framework).
/// A tween is a routine of its owner component: it stops when the owner goes, and Kill stops it early
/// without running its completion. Tweens run on unscaled time, so a dialog still opens and closes
/// while the game's clock is paused.
class FMTween
{
public:
    /// A running tween; a default one refers to nothing.
    struct Handle
    {
        engine::Ref<engine::Component> owner;
        engine::RoutineId id = 0;
        bool IsSet() const { return id != 0; }
    };

    /// Tweens the target's local scale from its current value to `to` over `duration` seconds, then runs
    /// `onComplete` (when given). The first value is applied at once; a duration of 0 or less sets `to` and
    /// completes at once, inside this call.
    static Handle Scale(engine::Component& owner, engine::Transform& target, const glm::vec3& to, float duration,
                        FMEase ease, std::function<void()> onComplete = {});
    /// Stops a tween where it is; its completion does not run. A handle that is not set does nothing.
    static void Kill(Handle& handle);
};

} // namespace KorvelFramework
