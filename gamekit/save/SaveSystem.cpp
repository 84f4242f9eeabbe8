/*
 * Adds a save system to a world unless it has one, and at each frame's end passes unscaled time to
 * the save store, independent of time scale.
 */
#include "gamekit/save/SaveSystem.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "gamekit/save/SaveController.h"

namespace gamekit
{

SaveSystem* SaveSystem::Install(engine::World& world)
{
    if (auto* existing = world.GetSystem<SaveSystem>())
        return existing;
    return world.AddSystem(std::make_unique<SaveSystem>());
}

void SaveSystem::OnFrameEnd()
{
    SaveController::Update(engine::Time::UnscaledDeltaTime());
}

} // namespace gamekit
