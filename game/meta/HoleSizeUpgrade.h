#pragma once

#include "gamekit/tween/Ease.h"
#include "game/meta/HoleSizeUpgradeStage.h"
#include "game/meta/Upgrade.h"

namespace game
{

/// The hole-size upgrade: radius, top speed and camera distance per stage, and how the hole moves from
/// one stage's size to the next.
class HoleSizeUpgrade : public Upgrade<HoleSizeUpgradeStage>
{
public:
    HoleSizeUpgrade(UpgradeDefinition<HoleSizeUpgradeStage> record, float transitionDuration,
                    gamekit::Ease transitionEase)
        : Upgrade(std::move(record)), transitionDuration(transitionDuration), transitionEase(transitionEase)
    {
    }

    /// Seconds the hole takes to reach a new stage's radius and camera offset; 0 changes them at once.
    float TransitionDuration() const { return transitionDuration; }
    /// Easing of that change.
    gamekit::Ease TransitionEase() const { return transitionEase; }

private:
    float transitionDuration;
    gamekit::Ease transitionEase;
};

} // namespace game
