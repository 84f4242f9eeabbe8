/*
 * Keeps the game's upgrades in one process-wide registry, ties each to its saved level and looks
 * them up by type number. SetDatabase supplies the objects, Init then attaches records and builds
 * the index, and until Init has run GetUpgrade finds nothing. When the save store is released, the
 * upgrades let go of their records and Init is needed again.
 */
#include "gamekit/upgrades/UpgradesController.h"

#include <map>

#include "base/Log.h"
#include "engine/core/ServiceSlot.h"
#include "gamekit/save/SaveController.h"

namespace gamekit
{
namespace
{
struct Registry
{
    std::vector<std::shared_ptr<BaseUpgrade>> upgrades;
    std::map<int, BaseUpgrade*> byType;
    bool initialised = false;
    // Declared last, so it is destroyed first, before the list its callback walks.
    engine::Subscription released;

    Registry()
    {
        released = engine::Subscription(SaveController::OnReleased(),
                                        [this]
                                        {
                                            // Upgrades hold plain pointers to records of the
                                            // store, so they must drop them here; their levels
                                            // then read 0. The type index stays, so look-ups still
                                            // work.
                                            for (const auto& upgrade : upgrades)
                                                if (upgrade)
                                                    upgrade->DetachSave();
                                            initialised = false;
                                        });
    }
};

engine::ServiceSlot<Registry> registrySlot;

Registry& TheRegistry() { return registrySlot.Get(); }
} // namespace

void UpgradesController::SetDatabase(std::vector<std::shared_ptr<BaseUpgrade>> upgrades)
{
    Registry& registry = TheRegistry();
    registry.upgrades = std::move(upgrades);
    // The index holds raw pointers into the old list, so it must not outlive that list.
    registry.byType.clear();
    registry.initialised = false;
}

void UpgradesController::Init()
{
    Registry& registry = TheRegistry();
    registry.byType.clear();
    for (const auto& upgrade : registry.upgrades)
    {
        if (!upgrade)
            continue;
        // Two upgrades of type 1 would both save as "Upgrade: 1". The later one gets no record,
        // Initialise call or index entry here, but stays in GetUpgrades.
        if (registry.byType.count(upgrade->upgradeType))
        {
            base::Log::Error("UpgradesController.Init: upgrade type " +
                               std::to_string(upgrade->upgradeType) +
                               " is registered twice; the first one is kept");
            continue;
        }
        // Attached before Initialise, so that an override can already read the saved level.
        upgrade->AttachSave(SaveController::GetSaveObject<UpgradeSavableObject>(upgrade->SaveName()));
        upgrade->Initialise();
        // Indexed only after Initialise: an upgrade looking up its own type, or a later one's,
        // from there gets null.
        registry.byType[upgrade->upgradeType] = upgrade.get();
    }
    registry.initialised = true;
}

bool UpgradesController::IsInitialised()
{
    return TheRegistry().initialised;
}

BaseUpgrade* UpgradesController::GetUpgrade(int type)
{
    const Registry& registry = TheRegistry();
    if (const auto it = registry.byType.find(type); it != registry.byType.end())
        return it->second;
    base::Log::Error("UpgradesController.GetUpgrade: no upgrade of type " + std::to_string(type));
    return nullptr;
}

const std::vector<std::shared_ptr<BaseUpgrade>>& UpgradesController::GetUpgrades()
{
    return TheRegistry().upgrades;
}

void UpgradesController::ReadFields(UpgradesController&, base::FieldReader&) {}

void UpgradesController::Shutdown()
{
    registrySlot.Shutdown();
}

} // namespace gamekit
