#pragma once

#include "engine/core/Event.h"

namespace game
{

/// The commands the result screens give the level flow: the next level, a replay, the revive's answer,
/// the level-complete page shown. The screens sit below the flow and raise these; the flow's controllers
/// subscribe while they exist (GameController the next level, LevelController the rest). A command given
/// while no controller listens does nothing, as a call to an absent controller did.
class GameCommands
{
public:
    /// Back to the first-use state at the end of a session (LevelController::Shutdown calls this).
    static void Shutdown();

    /// The gems were claimed: on to the next level.
    static engine::Event<>& OnNextLevel();
    /// The money was claimed: the same level again, every upgrade kept.
    static engine::Event<>& OnReplayLevel();
    /// The revive's answer: true when the video was watched, false when refused or failed.
    static engine::Event<bool>& OnRevive();
    /// The level-complete page shows its reward.
    static engine::Event<>& OnLevelCompleteShown();

    static void NextLevel() { OnNextLevel().Invoke(); }
    static void ReplayLevel() { OnReplayLevel().Invoke(); }
    static void Revive(bool watched) { OnRevive().Invoke(watched); }
    static void LevelCompleteShown() { OnLevelCompleteShown().Invoke(); }
};

} // namespace game
