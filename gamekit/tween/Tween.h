#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "gamekit/tween/Ease.h"
#include "gamekit/tween/TweenCase.h"

namespace engine
{
class CanvasGroup;
class Material;
class Object;
class Transform;
class UiGraphic;
class UiImage;
class UiRect;
} // namespace engine

namespace gamekit
{

/// The tween engine's entry points: delayed and next-frame calls, value tweens and chains.
///
/// Everything runs on the main thread in the current world's TweenSystem, on scaled game time unless a
/// tween is set to unscaled time. A tween made now first moves on the next frame; its start values are
/// read when its start delay ends. Tweens on a transform, an image, a label or a canvas group stop
/// silently when their scene object is destroyed. Easing defaults to Ease::Linear.
///
///     Tween::DoScale(prop, 0.0f, 0.2f).SetDelay(spread).SetEasing(Ease::SineIn);
///     Tween::DelayedCall(0.3f, [this] { RespawnLevel(); });
class Tween
{
public:
    /// Runs the action after some seconds (scaled game time unless `unscaledTime`).
    static TweenCase DelayedCall(float seconds, std::function<void()> action, bool unscaledTime = false);
    /// Runs the action at the start of the next frame.
    static TweenCase NextFrame(std::function<void()> action);
    /// Tweens a number from `from` to `to`, handing every step's value to `onStep`.
    static TweenCase DoFloat(float from, float to, float duration, std::function<void(float)> onStep);

    /// Moves a transform to a world position.
    static TweenCase DoMove(engine::Transform& transform, const glm::vec3& to, float duration);
    /// Moves a transform to a position in its parent's frame.
    static TweenCase DoLocalMove(engine::Transform& transform, const glm::vec3& to, float duration);
    /// Scales a transform (local scale) to a value.
    static TweenCase DoScale(engine::Transform& transform, const glm::vec3& to, float duration);
    /// Scales a transform to the same value on all three axes.
    static TweenCase DoScale(engine::Transform& transform, float to, float duration);

    /// Fades a graphic (an image, a label) to an alpha, keeping its colour.
    static TweenCase DoAlpha(engine::UiGraphic& graphic, float to, float duration);
    /// Fades a canvas group (a whole subtree) to an alpha.
    static TweenCase DoAlpha(engine::CanvasGroup& group, float to, float duration);
    /// Tints a graphic to a colour (alpha included).
    static TweenCase DoColor(engine::UiGraphic& graphic, const glm::vec4& to, float duration);
    /// Blends a material's colour property ("_BaseColor") to a colour. The material is shared, so every
    /// renderer using it changes. The tween does not keep the material alive: once the material is gone
    /// its steps change nothing.
    static TweenCase DoColor(const std::shared_ptr<engine::Material>& material, const std::string& property,
                             const glm::vec4& to, float duration);
    /// Fills a filled image to an amount 0..1.
    static TweenCase DoFillAmount(engine::UiImage& image, float to, float duration);
    /// Moves an element's anchored position to a value.
    static TweenCase DoAnchoredPosition(engine::UiRect& rect, const glm::vec2& to, float duration);
    /// Moves an element's anchored position by an offset from wherever it is when the tween begins.
    static TweenCase DoAnchoredPositionBy(engine::UiRect& rect, const glm::vec2& offset, float duration);

    /// An empty chain: Append steps (tweens just made), pauses and actions; they run one after another.
    ///     Tween::Sequence().Append(Tween::DoScale(t, 1.2f, 0.15f)).Append(Tween::DoScale(t, 1.0f, 0.1f));
    static TweenCase Sequence();

    /// Stops every tween on this object (transform tweens belong to their scene object), silently.
    static void KillTweensOf(engine::Object* target);
    /// Stops every tween of the current world, silently.
    static void KillAll();

    /// Starts a tween from parts (used by the Do operations and by other services of the template).
    /// `begin` reads the start values when the start delay ends; `apply` takes the eased progress 0..1.
    static TweenCase Start(float duration, std::function<void()> begin, std::function<void(float)> apply,
                           engine::Object* target);
};

} // namespace gamekit
