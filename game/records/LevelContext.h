#pragma once

#include <glm/glm.hpp>

#include "game/records/LevelBounds.h"
#include "game/records/LevelState.h"

namespace gamekit
{
class SimpleIntSave;
}

namespace game
{

/// What the hole, the props, the ground and the result screens may know of the running level: where the
/// hole starts, the level's bounds, where the level stands (and so whether play is on) and the level's
/// number. The level flow writes it (LevelBehavior the geometry, LevelController the state,
/// GameController the saved number); everything below the flow reads it through Get() and never writes.
class LevelContext
{
public:
    /// The running level, read-only.
    static const LevelContext& Get();
    /// The running level for its writers: the level flow, and tests standing in for it.
    static LevelContext& Edit();
    /// Back to the first-use state at the end of a session (LevelController::Shutdown calls this).
    static void Shutdown();

    /// Where the hole starts and returns to: in front of the nearest placements (LevelBehavior).
    const glm::vec3& SpawnPosition() const { return spawnPosition; }
    /// The level's placements' extent in (x, z).
    const LevelBounds& Bounds() const { return bounds; }
    /// Where the level stands in the flow from the menu to the reward.
    LevelState State() const { return state; }
    /// True only while the player is playing: the hole moves, props are swallowed and the hole grows.
    /// The one place the playing state is derived from the level's state.
    bool IsGamePlayActive() const { return state == LevelState::Playing; }
    /// The saved level number ("Level Id"); 0 before the game has read its save.
    int LevelId() const;

    void SetSpawnPosition(const glm::vec3& position) { spawnPosition = position; }
    void SetBounds(const LevelBounds& value) { bounds = value; }
    void SetState(LevelState value) { state = value; }
    /// The save object holding the level number (null when the save store is gone).
    void SetLevelSave(const gamekit::SimpleIntSave* save) { levelSave = save; }

private:
    glm::vec3 spawnPosition{0.0f};
    LevelBounds bounds;
    LevelState state = LevelState::Menu;
    const gamekit::SimpleIntSave* levelSave = nullptr;
};

} // namespace game
