#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gamekit/tween/Ease.h"
#include "gamekit/upgrades/BaseUpgrade.h"
#include "game/flow/LoadResult.h"
#include "game/meta/UpgradeCatalogue.h"

namespace game
{

class HoleSizeUpgrade;
class IncomeUpgrade;
class TimerUpgrade;

/// Turns the authored upgrade catalogue into the game's three live upgrades, in the order the upgrades
/// registry is given them: hole size, timer, income.
struct UpgradesDatabase
{
    /// Resource path of the upgrades document.
    static constexpr const char* RESOURCE = "Upgrades/Upgrades";

    /// The live upgrades of a catalogue.
    static std::vector<std::shared_ptr<gamekit::BaseUpgrade>> Create(const UpgradeCatalogue& catalogue);
    /// Loads the catalogue resource and creates its upgrades; a refusal names the file and field.
    static LoadResult<std::vector<std::shared_ptr<gamekit::BaseUpgrade>>> Load(const std::string& resource = RESOURCE);

    /// The tween easing a catalogue easing name stands for (Linear for an unknown name).
    static gamekit::Ease EaseFromName(const std::string& name);

    /// The registered upgrades as the game's classes (null before the registry knows them).
    static HoleSizeUpgrade* HoleSize();
    static TimerUpgrade* Timer();
    static IncomeUpgrade* Income();
};

} // namespace game
