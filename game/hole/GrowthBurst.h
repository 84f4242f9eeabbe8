#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "gamekit/tween/Ease.h"

namespace game
{

/// What the player sees and hears when the hole grows into its next stage: a bright ring that pulses out
/// from the rim with the stage's own easing, a ring of sparks thrown off the rim, a rising sound (higher
/// for each stage) and a short buzz. It follows the hole while it plays and then removes itself.
class GrowthBurst : public engine::Component
{
public:
    /// Sparks thrown off the rim.
    static constexpr int SPARKS = 16;
    /// Seconds the sparks fly and fade.
    static constexpr float SPARK_SECONDS = 0.6f;
    /// How far past the rim the sparks fly, in hole radii, and how high they rise.
    static constexpr float SPARK_REACH = 0.8f;
    static constexpr float SPARK_RISE = 1.2f;
    /// The pulse ring grows to this many radii and back.
    static constexpr float PULSE_SCALE = 1.3f;
    /// The sound: the clip, its pitch at the first stage and how much higher each stage is.
    static constexpr const char* SOUND = "upgrade";
    static constexpr float SOUND_PITCH = 1.0f;
    static constexpr float PITCH_PER_STAGE = 0.08f;
    static constexpr int VIBRATION_MS = 30;

    /// Plays the growth to `radius` over `seconds` with `ease`, the `stage`-th of its upgrade, round the
    /// hole `hole`.
    static GrowthBurst* Play(engine::Component& hole, float radius, float seconds, gamekit::Ease ease, int stage);

protected:
    void OnLateUpdate() override;

private:
    engine::Component* hole = nullptr;
    double endsAt = 0.0;
};

} // namespace game
