#pragma once

#include "engine/core/WorldSystem.h"

namespace engine
{
class World;
}

namespace gamekit
{

/// Gives the save-object store its per-frame chance to save automatically, after the frame's logic.
class SaveSystem : public engine::WorldSystem
{
public:
    /// The world's save system, added when it has none.
    static SaveSystem* Install(engine::World& world);
    /// See engine::WorldSystem::OnFrameEnd.
    void OnFrameEnd() override;
};

} // namespace gamekit
