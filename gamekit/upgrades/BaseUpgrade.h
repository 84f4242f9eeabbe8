#pragma once

#include <string>

#include "engine/core/Event.h"
#include "gamekit/upgrades/UpgradeSavableObject.h"

namespace gamekit
{

/// An upgrade: an authored ladder of stages plus the saved index of the current one.
///
/// The game derives its stage container from this (it owns the typed stage list, so typed stage
/// look-ups such as the next stage live there) and answers GetStageCount; the registry (UpgradesController)
/// finds upgrades by their `upgradeType` key and attaches the saved level. Stage 0 is the starting stage; the
/// list must hold at least one stage.
class BaseUpgrade
{
public:
    virtual ~BaseUpgrade() = default;

    /// The registry key: the game's upgrade type number (set by each concrete upgrade when loaded).
    int upgradeType = -1;
    std::string title;
    std::string titleCn;
    /// Texture resource paths: shown when the next stage is affordable or the upgrade is maxed out,
    /// and when it is not affordable.
    std::string icon;
    std::string disabledIcon;

    /// Raised whenever the level changes through UpgradeStage or ResetUpgrade.
    engine::Event<> OnUpgraded;

    /// The current stage index (0 before the registry attached the save).
    int GetUpgradeLevel() const { return save ? save->upgradeLevel : unsavedLevel; }
    /// Writes the stage index (persisted once the save is attached); raises nothing.
    void SetUpgradeLevel(int level);
    /// True when no stage follows the current one.
    bool IsMaxedOut() const { return GetUpgradeLevel() + 1 >= GetStageCount(); }
    /// True when the index names a stage.
    bool HasStage(int index) const { return index >= 0 && index < GetStageCount(); }

    /// Number of stages.
    virtual int GetStageCount() const = 0;
    /// Called once by the registry's Init, after the save is attached.
    virtual void Initialise() {}
    /// Moves to the next stage and raises OnUpgraded; at the last stage does nothing and raises nothing.
    virtual void UpgradeStage();
    /// Returns to stage 0 and raises OnUpgraded (even when already there).
    virtual void ResetUpgrade();

    /// The save name of the level ("Upgrade: 1" for type 1).
    std::string SaveName() const { return "Upgrade: " + std::to_string(upgradeType); }
    /// Keeps the level in this saved record from now on.
    void AttachSave(UpgradeSavableObject& record) { save = &record; }
    /// Lets go of the saved record (the store was released); the level reads 0 until attached again.
    void DetachSave()
    {
        save = nullptr;
        unsavedLevel = 0;
    }

private:
    UpgradeSavableObject* save = nullptr;
    int unsavedLevel = 0;
};

} // namespace gamekit
