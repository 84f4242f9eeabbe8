#pragma once

#include "game/meta/IncomeUpgradeStage.h"
#include "game/meta/Upgrade.h"

namespace game
{

/// The income upgrade: what every swallowed prop pays on top of its cost, per stage.
class IncomeUpgrade : public Upgrade<IncomeUpgradeStage>
{
public:
    using Upgrade::Upgrade;
};

} // namespace game
