#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "gamekit/upgrades/BaseUpgrade.h"

namespace base
{
class FieldReader;
} // namespace base

namespace gamekit
{

/// The upgrades registry: finds an upgrade by its type key and keeps each upgrade's level in the
/// save-object store ("Upgrade: <type>"). The component sits on the game's script holder; the
/// registry is one process-wide state reached through the static operations.
///
///     controller->SetDatabase(loadedUpgrades);   // the game's upgrade objects
///     controller->Init();                        // after the save-object store's Init
///     auto* hole = UpgradesController::GetUpgrade<HoleSizeUpgrade>(UpgradeType::HoleSize);
class UpgradesController : public engine::Component
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    /// Gives the registry the game's upgrades (the upgrades database); replaces earlier ones.
    static void SetDatabase(std::vector<std::shared_ptr<BaseUpgrade>> upgrades);
    /// Attaches every upgrade's saved level, calls its Initialise and indexes it by type. A type given
    /// twice is logged and the first upgrade keeps it.
    void Init();
    static bool IsInitialised();

    /// The upgrade of this type key, or null (logged) when none is registered.
    static BaseUpgrade* GetUpgrade(int type);
    /// The upgrade of this type (any enumeration or number) as the game's own class, or null.
    template <class T, class Key> static T* GetUpgrade(Key type)
    {
        return dynamic_cast<T*>(GetUpgrade(static_cast<int>(type)));
    }
    /// Every registered upgrade in database order.
    static const std::vector<std::shared_ptr<BaseUpgrade>>& GetUpgrades();

    /// Nothing is authored on the component itself; see SetDatabase.
    static void ReadFields(UpgradesController& controller, base::FieldReader& fields);
};

} // namespace gamekit
