#pragma once

#include "game/meta/TimerUpgradeStage.h"
#include "game/meta/Upgrade.h"

namespace game
{

/// The timer upgrade: the full length of the level's countdown per stage.
class TimerUpgrade : public Upgrade<TimerUpgradeStage>
{
public:
    using Upgrade::Upgrade;
};

} // namespace game
