#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "gamekit/tween/Ease.h"
#include "gamekit/upgrades/BaseUpgrade.h"
#include "game/meta/UpgradesDatabase.h"

namespace game
{

class HoleSizeUpgrade;
class IncomeUpgrade;
class TimerUpgrade;

/// Makes the game's three live upgrades from the authored UpgradesDatabase, in the order the upgrades
/// registry is given them (hole size, timer, income), and finds them again in the registry.
struct UpgradeFactory
{
    /// Resource path of the upgrades document.
    static constexpr const char* RESOURCE = "Upgrades/Upgrades";

    /// The live upgrades of a catalogue.
    static std::vector<std::shared_ptr<gamekit::BaseUpgrade>> Create(const UpgradesDatabase& catalogue);
    /// Loads the catalogue resource and creates its upgrades; a refusal names the file and field.
    static base::Result<std::vector<std::shared_ptr<gamekit::BaseUpgrade>>> Load(const std::string& resource = RESOURCE);

    /// The tween easing a catalogue easing name stands for (Linear for an unknown name).
    static gamekit::Ease EaseFromName(const std::string& name);

    /// The registered upgrades as the game's classes (null before the registry knows them).
    static HoleSizeUpgrade* HoleSize();
    static TimerUpgrade* Timer();
    static IncomeUpgrade* Income();
};

} // namespace game
