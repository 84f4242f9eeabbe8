#pragma once

#include <cstdint>
#include <functional>

#include <string>
#include <vector>

#include "base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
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
    /// Shows the publication number (the login's answer fills it in when it comes) and schedules the
    /// banner 3.5 s after the label is first visible, when the loading screen has gone.
    void SetIsbn();
    /// Lays the dialogs out above the banner as the pages are, before the banner first shows.
    void InsetDialogsAboveBanner();
    /// The delayed banner; hides the publication number.
    void InvokeShowBander();
    /// Moves on to the next level: Money back to 0, the level number up by one.
    static void NextLevel();

    /// Reads "isbnObject" and "isbnText" (object paths).
    static void ReadFields(GameController& controller, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// Longest wait for the network steps of the SDK's start-up chain (online data, the archive of a
    /// new install); then the game starts on what this device holds. Time a compliance screen is open
    /// does not count: the game waits for the player's answer for as long as it takes.
    static constexpr double SDK_NETWORK_WAIT_SECONDS = 20.0;

    /// Reads the saved level (and mirrors the local save when there was one).
    void ReadSave(bool hadLocalSave);
    /// Ends the wait for the archive step: restores the archived progress into a new save, then reads it.
    void EndArchiveWait();
    void StartLoading();
    /// While the start waits: starts once the chain has nothing left to ask the player (and the archive
    /// wait is over), or when its network steps took too long.
    void WaitForSdk();
    /// Runs an advertising request now when the player has given the privacy consent, else once they do.
    void WhenConsented(std::function<void()> request);
    void ShowIsbnText(const std::string& isbn);
    bool LoadData();
    // Finds levels where the hole, at any of its radii, could leave the ground square it can open.
    base::Result<> CheckHoleReach() const;
    /// Reads on in the level database; the game starts once it is complete.
    void ContinueLoading();
    // Every hole-size stage's radius and the finish's, from the upgrades data.
    std::vector<float> holeRadii;
    void AnnounceChanges();

    bool loadingLevels = false;
    bool waitingForArchive = false;
    bool startPending = false;
    double networkWaited = 0.0;
    engine::Subscription sdkStarted;
    engine::Subscription onlineData;
    engine::Subscription loadingHidden;
    engine::Subscription consented;
    std::vector<std::function<void()>> afterConsent;
    bool initialiseNext = false;
    int loadingParts = 0;
    std::int64_t loadingSince = 0;

    gamekit::UIController* uiController = nullptr;
    engine::Ref<engine::SceneObject> isbnObject;
    engine::Ref<engine::Label> isbnText;
    engine::Subscription currencySubscription;
    /// The level-complete page's gems claim (GameCommands::OnNextLevel).
    engine::Subscription nextLevelCommand;
    std::vector<engine::Subscription> upgradeSubscriptions;
};

} // namespace game
