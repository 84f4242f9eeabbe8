#pragma once

#include "gamekit/upgrades/BaseUpgrade.h"
#include "game/meta/BaseUpgradeStage.h"
#include "game/meta/UpgradeType.h"

namespace game
{

/// What every upgrade of the game answers whatever its stage record: its type, and the price and
/// currency of any stage. The upgrade buttons work through this; consumers use the typed Upgrade<T>.
class GameUpgrade : public gamekit::BaseUpgrade
{
public:
    /// Which upgrade this is.
    UpgradeType Type() const { return static_cast<UpgradeType>(upgradeType); }
    /// The price part of the stage at `index`, or null outside the ladder.
    virtual const BaseUpgradeStage* GetBaseStage(int index) const = 0;
    /// The price part of the next stage, or null at the last stage.
    const BaseUpgradeStage* GetNextBaseStage() const { return GetBaseStage(GetUpgradeLevel() + 1); }
};

} // namespace game
