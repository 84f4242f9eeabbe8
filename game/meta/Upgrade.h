#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "game/meta/GameUpgrade.h"
#include "game/meta/UpgradeDefinition.h"
#include "game/meta/UpgradeType.h"

namespace game
{

/// A live upgrade: the authored ladder of `TStage` records plus the registry's saved stage index.
/// Consumers read the current stage's values and listen to OnUpgraded; the main menu's buttons buy the
/// next stage. The ladder itself is read-only.
///
/// A stored level outside the ladder (an edited or damaged save, a ladder shortened by an update) is
/// clamped into it when the registry attaches the save, with one log line, so every question asked
/// afterwards (current stage, next stage, maxed out, the title's stage number) agrees.
template <typename TStage>
class Upgrade : public GameUpgrade
{
public:
    /// The log line of a stored level outside the ladder.
    static constexpr const char* OUT_OF_RANGE_MESSAGE = "[Perks]: Perk level is out of range!";

    explicit Upgrade(UpgradeDefinition<TStage> record) : definition(std::move(record))
    {
        assert(!definition.stages.empty());
        upgradeType = static_cast<int>(definition.upgradeType);
        title = definition.title;
        titleCn = definition.titleCn;
        icon = definition.icon;
        disabledIcon = definition.disabledIcon;
    }

    /// The authored record.
    const UpgradeDefinition<TStage>& Definition() const { return definition; }
    /// The stage ladder.
    const std::vector<TStage>& Upgrades() const { return definition.stages; }

    /// See GameUpgrade::GetBaseStage.
    const BaseUpgradeStage* GetBaseStage(int index) const override { return definition.GetStage(index); }
    /// See gamekit::BaseUpgrade::GetStageCount.
    int GetStageCount() const override { return definition.StageCount(); }

    /// See gamekit::BaseUpgrade::Initialise: clamps the stored level into the ladder.
    void Initialise() override { ClampStoredLevel(); }

    /// The stage the current level stands for; a level outside the ladder is first clamped (and logged).
    const TStage& GetCurrentStage()
    {
        ClampStoredLevel();
        return definition.stages[static_cast<std::size_t>(GetUpgradeLevel())];
    }
    /// The stage after the current one, or null at the last stage.
    const TStage* GetNextStage() const { return definition.NextStage(GetUpgradeLevel()); }
    /// The stage at `index`, or null outside the ladder.
    const TStage* GetStage(int index) const { return definition.GetStage(index); }

    /// Developer operation: one stage up.
    void TestUpgrade() { UpgradeStage(); }
    /// Developer operation: straight to the last stage.
    void TestMaxUpgrade()
    {
        SetUpgradeLevel(GetStageCount() - 1);
        OnUpgraded.Invoke();
    }
    /// Developer operation: logs "<type>: <level>".
    void TestInfo() const
    {
        base::Log::Info(std::string(UpgradeTypeName(Type())) + ": " + std::to_string(GetUpgradeLevel()));
    }

private:
    void ClampStoredLevel()
    {
        const int level = GetUpgradeLevel();
        if (!definition.IsInRange(level))
        {
            base::Log::Warning(std::string(OUT_OF_RANGE_MESSAGE) + " (" + std::string(UpgradeTypeName(Type())) +
                                 " level " + std::to_string(level) + ", " + std::to_string(GetStageCount()) +
                                 " stages)");
            SetUpgradeLevel(definition.ClampLevel(level));
        }
    }

    UpgradeDefinition<TStage> definition;
};

} // namespace game
