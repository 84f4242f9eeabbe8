/*
 * Registers the two playground components by name, which has to happen before the registry is
 * asked for either of them.
 */
#include "game/ground/GroundComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ground/GroundGenerator.h"
#include "game/ground/Playground.h"

namespace game
{

void RegisterGroundComponents()
{
    engine::ComponentRegistry::Register<GroundGenerator>("GroundGenerator");
    engine::ComponentRegistry::Register<Playground>("Playground");
}

} // namespace game
