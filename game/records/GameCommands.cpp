/*
 * Keeps the result screens' four command events together in one service slot, so that a single
 * Shutdown resets them all and each accessor looks its event up afresh.
 */
#include "game/records/GameCommands.h"

#include "engine/core/ServiceSlot.h"

namespace game
{

namespace
{
struct Commands
{
    engine::Event<> nextLevel;
    engine::Event<> replayLevel;
    engine::Event<bool> revive;
    engine::Event<> levelCompleteShown;
};

engine::ServiceSlot<Commands> commandsSlot;
} // namespace

engine::Event<>& GameCommands::OnNextLevel() { return commandsSlot.Get().nextLevel; }
engine::Event<>& GameCommands::OnReplayLevel() { return commandsSlot.Get().replayLevel; }
engine::Event<bool>& GameCommands::OnRevive() { return commandsSlot.Get().revive; }
engine::Event<>& GameCommands::OnLevelCompleteShown() { return commandsSlot.Get().levelCompleteShown; }

void GameCommands::Shutdown() { commandsSlot.Shutdown(); }

} // namespace game
