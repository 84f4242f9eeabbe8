#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/records/Level.h"
#include "game/flow/LevelDatabase.h"
#include "game/records/LevelContext.h"
#include "game/records/LevelState.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Material;
} // namespace engine

namespace gamekit
{
class CountdownTimer;
}

namespace game
{

class LevelBehavior;
class LevelDatabaseLoader;
class PlayerBehavior;
class UIGame;
class UIPersistent;

/// Runs the life of one level: builds it and places the hole, waits for the first touch of the
/// joystick, reacts to the countdown running out (the revive offer, once per level) and to everything
/// being swallowed, starts the finish, and afterwards replays the level or moves to the next one as the
/// level-complete page decides.
///
///     Menu → Playing → (Revive offer → Playing | Lost) | Won → Finish → Complete → Menu
///
/// Lives on the script holder next to GameController. Its state is process-wide and published in
/// LevelContext, which the hole, the props and the ground read every frame; the result screens reach it
/// through GameCommands.
class LevelController : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// Seconds a revive adds to the countdown.
    static constexpr float REVIVE_SECONDS = 10.0f;
    /// Seconds from losing to the time-out text, and from losing or winning to the finish.
    static constexpr float TIME_OUT_TEXT_DELAY = 0.3f;
    static constexpr float FINISH_DELAY = 2.3f;
    /// Resource path of the level database.
    static constexpr const char* DATABASE_RESOURCE = "Levels/LevelDatabase";

    LevelController();
    ~LevelController() override;

    /// The level controller of the running game, set at creation.
    static LevelController* instance;

    /// Every level and the prop catalogue (loaded from DATABASE_RESOURCE unless given).
    std::shared_ptr<const LevelDatabase> database;
    /// Path of the hole's scene object ("Hole"); the hole's own instance is used when empty or absent.
    std::string playerPath = "Hole";
    /// Materials handed to the ground: its surface and the hole's inner wall (built-in ones when null).
    std::shared_ptr<engine::Material> groundMaterial;
    std::shared_ptr<engine::Material> voidMaterial;

    /// The level being played (null before the first load).
    static const Level* LevelData;
    /// The running level, created by Initialise and kept for the whole run.
    static game::LevelBehavior* LevelBehavior;
    /// True only while the player is playing: the hole moves, props are swallowed and the hole grows.
    static bool IsGamePlayActive() { return LevelContext::Get().IsGamePlayActive(); }
    /// True once the level was revived by a video; reset whenever a level is loaded again.
    static bool isRevived;
    /// The in-game page and the persistent overlay.
    static UIGame* uiGame;
    static UIPersistent* uiPersistent;
    /// The countdown.
    gamekit::CountdownTimer* timer = nullptr;

    /// The database, as the level runtime reads it.
    static const LevelDatabase& Database();
    /// Where the level stands.
    static LevelState State();
    /// Raised after every change of state with the new state.
    static engine::Event<LevelState>& OnStateChanged();

    /// Loads the database resource when none was given; a failure carries the loader's message.
    base::Result<> LoadDatabase();
    /// Loads a part of the database resource, when none was given: level files until about
    /// `placementBudget` placements were read (at least one file). The value is true once the database
    /// is there, false while parts remain (call again on a later frame); a refusal carries the
    /// loader's message.
    base::Result<bool> LoadDatabasePart(std::size_t placementBudget);
    /// Placements of levels read per frame at start-up: the shipped levels are read in one.
    static constexpr std::size_t LOAD_BUDGET = 2000;
    /// Called once by the game's start-up: the countdown, the pages and the running level.
    void Initialise();
    /// The first level of the run.
    void LoadLevel(int levelId);
    /// Every later level (GameController::NextLevel).
    void LoadNextLevel(int levelId);
    /// The first touch of the joystick in the menu: play starts.
    void OnJoystickTouched();
    /// The countdown reached zero.
    void OnTimerCompleted();
    /// The revive video was watched: 10 s more, play resumes.
    static void ReviveSuccess();
    /// The revive was refused or failed, or time ran out after a revive: the level is lost.
    static void ReviveFailed();
    /// Every prop of the level was swallowed (the level runtime calls this).
    static void EverythingCollected();
    /// Starts the finish; runs 2.3 s after losing or winning.
    void SpawnFinish();
    /// Replays the same level with every upgrade kept (the level-complete page's money claim).
    static void ReplayLevel();
    /// The level-complete page shows its reward.
    static void OnLevelCompleteShown();

    /// Reads "playerPath", "groundMaterial" and "voidMaterial" (material resource paths).
    static void ReadFields(LevelController& controller, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    PlayerBehavior* Player() const;
    void SubscribeJoystick();
    void UnsubscribeJoystick();
    void BindTimer();
    static void SetState(LevelState state);
    /// What losing and winning share: the finish 2.3 s later, the timer hidden, the joystick off, a sound.
    static void EndAttempt(const char* sound);

    engine::Event<>::Id joystickSubscription = 0;
    bool joystickSubscribed = false;
    engine::Subscription timerSubscription;
    engine::Subscription radiusSubscription;
    engine::Subscription growthSubscription;
    /// The result screens' commands (GameCommands) this controller carries out.
    std::vector<engine::Subscription> commands;
    std::unique_ptr<LevelDatabaseLoader> loader;
};

} // namespace game
