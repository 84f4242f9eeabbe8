#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine
{
class FieldReader;
class Label;
class SceneObject;
} // namespace engine

namespace gamekit
{
class CurrenciesController;
class FloatingTextController;
class SimpleIntSave;
class UIController;
class UpgradesController;
} // namespace gamekit

namespace game
{

class LevelController;

/// Starts the game and keeps it going from level to level. At creation it starts the save-object
/// store, reads the saved level number and finds the controllers on its own object (the script
/// holder); on the first frame it loads the authored data, starts every service in a fixed order,
/// loads the saved level, shows the main menu and asks for the start-up interstitial and banner.
///
/// The save-object store is written when the application loses focus, pauses or quits, besides its
/// own periodic saving.
class GameController : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// Seconds the publication number shows before the banner replaces it.
    static constexpr float ISBN_SECONDS = 3.5f;
    /// Save name of the level number.
    static constexpr const char* LEVEL_ID_SAVE = "Level Id";
    /// Highest level number kept: the menu shows it plus one, and the next level adds one, without
    /// overflowing (a save holding a larger one is read as this).
    static constexpr int MAX_LEVEL_ID = 999'999'999;

    /// The game controller of the running game, set at creation.
    static GameController* instance;
    /// The controllers found on the script holder at creation (null when missing, logged).
    static LevelController* levelController;
    static gamekit::UpgradesController* upgradeController;
    static gamekit::CurrenciesController* currenciesController;
    static gamekit::FloatingTextController* floatingTextController;

    /// Paths of the publication-number label's object and of its text.
    std::string isbnObjectPath = "Canvas/Isbn";
    std::string isbnTextPath = "Canvas/Isbn/Text";

    /// The level number: 0 in a fresh save, it only grows.
    static int LevelId();
    static void SetLevelId(int levelId);

    /// The first problem that stopped the start-up (missing or refused data), empty when none.
    static const std::string& StartupError();

    /// Starts every service in order, then loads the saved level and shows the main menu.
    void InitialiseGame();
    /// Shows the publication number and schedules the banner.
    void SetIsbn();
    /// Lays the dialogs out above the banner as the pages are, before the banner first shows.
    void InsetDialogsAboveBanner();
    /// The delayed banner; hides the publication number.
    void InvokeShowBander();
    /// Moves on to the next level: Money back to 0, the level number up by one.
    static void NextLevel();

    /// Reads "isbnObject" and "isbnText" (object paths).
    static void ReadFields(GameController& controller, engine::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// Longest wait for the SDK's start-up chain on a new install with archives on; then the game
    /// starts on what this device holds.
    static constexpr double ARCHIVE_WAIT_SECONDS = 20.0;

    /// Reads the saved level (and mirrors the local save when there was one).
    void ReadSave(bool hadLocalSave);
    /// Ends the wait for the archive step: restores the archived progress into a new save, then reads it.
    void EndArchiveWait();
    void StartLoading();
    bool LoadData();
    // Finds levels where the hole, at any of its radii, could leave the ground square it can open.
    bool CheckHoleReach(std::string& error) const;
    /// Reads on in the level database; the game starts once it is complete.
    void ContinueLoading();
    void AnnounceChanges();

    bool loadingLevels = false;
    bool waitingForArchive = false;
    bool startPending = false;
    double waitedSince = 0.0;
    engine::Subscription sdkStarted;
    bool initialiseNext = false;
    int loadingParts = 0;
    std::int64_t loadingSince = 0;

    gamekit::UIController* uiController = nullptr;
    engine::Ref<engine::SceneObject> isbnObject;
    engine::Ref<engine::Label> isbnText;
    engine::Subscription currencySubscription;
    std::vector<engine::Subscription> upgradeSubscriptions;
};

} // namespace game
