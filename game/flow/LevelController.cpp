/*
 * Moves a level from state to state as touches, the countdown, swallowed props and the result
 * screens' commands come in. Most handlers test State() before they act, so a late or repeated
 * event falls through instead of moving the level twice. SetState publishes each step in
 * LevelContext and then raises the change event. The order at start-up matters: the database has
 * to be loaded and Initialise has to have made the running level before LoadLevel, since both are
 * used there without a null test. Delayed steps look up the static pointers again when they fire,
 * because the controller or its pages may be gone by then.
 */
#include "game/flow/LevelController.h"

#include <cassert>
#include <limits>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/render/Material.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/camera/CameraController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/joystick/Joystick.h"
#include "gamekit/timer/CountdownTimer.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/GameController.h"
#include "game/records/GameCommands.h"
#include "game/records/GameEvents.h"
#include "game/records/LevelContext.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelDatabaseLoader.h"
#include "game/flow/LevelDatabasePreload.h"
#include "game/flow/UIGame.h"
#include "game/meta/UIMainMenu.h"
#include "game/flow/UIPersistent.h"
#include "game/hole/PlayerBehavior.h"
#include "game/meta/CurrencyCloud.h"
#include "game/meta/TimerUpgrade.h"
#include "game/meta/UILevelCompleteBase.h"
#include "game/meta/UpgradeFactory.h"

namespace game
{
namespace
{
// Adds the current level id to the event, so callers give just the event name.
void Raise(const char* type)
{
    GameEvents::Raise(type, {{"level", GameController::LevelId()}});
}
} // namespace

LevelController* LevelController::instance = nullptr;
const Level* LevelController::LevelData = nullptr;
game::LevelBehavior* LevelController::LevelBehavior = nullptr;
bool LevelController::isRevived = false;
UIGame* LevelController::uiGame = nullptr;
UIPersistent* LevelController::uiPersistent = nullptr;

LevelController::LevelController() = default;
LevelController::~LevelController() = default;

// A material is loaded only when its path is given and a .json file is found for it; otherwise the
// controller's pointer keeps the value it had.
void LevelController::ReadFields(LevelController& controller, base::FieldReader& fields)
{
    controller.playerPath = fields.String("playerPath", controller.playerPath);
    const std::string ground = fields.String("groundMaterial", "");
    const std::string wall = fields.String("voidMaterial", "");
    // Missing materials are not fatal: the ground falls back to its built-in ones.
    if (!ground.empty() && engine::Resources::FindFile(ground, {".json"}))
    {
        controller.groundMaterial = engine::Material::Load(ground);
    }
    if (!wall.empty() && engine::Resources::FindFile(wall, {".json"}))
    {
        controller.voidMaterial = engine::Material::Load(wall);
    }
}

// Writes the menu state straight into LevelContext instead of going through SetState, so creation
// raises no state change. The latest controller created becomes the instance.
void LevelController::OnCreate()
{
    instance = this;
    isRevived = false;
    LevelContext::Edit().SetState(LevelState::Menu);
    commands.clear();
    // The handlers lead to static methods that work on `instance`. The test stops an older
    // controller that is still subscribed from carrying out the same command a second time.
    commands.emplace_back(GameCommands::OnRevive(), [this](bool watched) {
        if (instance == this)
            watched ? ReviveSuccess() : ReviveFailed();
    });
    commands.emplace_back(GameCommands::OnReplayLevel(), [this] {
        if (instance == this)
            ReplayLevel();
    });
    commands.emplace_back(GameCommands::OnLevelCompleteShown(), [this] {
        if (instance == this)
            OnLevelCompleteShown();
    });
}

void LevelController::OnDestroy()
{
    UnsubscribeJoystick();
    commands.clear();
    // A newer controller may have replaced this one already; its statics must then survive the
    // older one's destruction.
    if (instance == this)
    {
        instance = nullptr;
        LevelData = nullptr;
        LevelBehavior = nullptr;
        uiGame = nullptr;
        uiPersistent = nullptr;
    }
}

// Precondition: a controller exists and its loading has finished. The reference lives as long as
// the controller holds the database.
const LevelDatabase& LevelController::Database()
{
    assert(instance != nullptr && instance->database && "no level database");
    return *instance->database;
}

LevelState LevelController::State()
{
    return LevelContext::Get().State();
}

namespace
{
engine::ServiceSlot<engine::Event<LevelState>> onStateChangedSlot;
} // namespace

engine::Event<LevelState>& LevelController::OnStateChanged() { return onStateChangedSlot.Get(); }

void LevelController::SetState(LevelState next)
{
    // The context is written before the event is raised, so a listener that asks State() already
    // gets the new state. The step itself is not checked here; that is left to the callers.
    LevelContext::Edit().SetState(next);
    OnStateChanged().Invoke(next);
}

base::Result<> LevelController::LoadDatabase()
{
    // The largest possible budget asks for the whole database in one call, so a value of false,
    // normally "call again", is reported as a failure here.
    const base::Result<bool> loaded = LoadDatabasePart(std::numeric_limits<std::size_t>::max());
    if (!loaded)
        return base::Result<>::Failure(loaded.error);
    return *loaded.value ? base::Result<>::Success()
                         : base::Result<>::Failure(std::string(DATABASE_RESOURCE) + ": the level database was not read whole");
}

// Works in up to three stages: take over a preloaded loader or make one, step it at most once in
// this call, and take the result when it is finished. An unfinished loader stays in the member, so
// the next call goes on where this one stopped.
base::Result<bool> LevelController::LoadDatabasePart(std::size_t placementBudget)
{
    using Loaded = base::Result<bool>;
    if (database)
    {
        return Loaded::Success(true);
    }
    // The session may have read this call's part on a thread of its own while it built the scene.
    bool finished = false;
    // Set when a preloaded loader was taken over: its first part counts as this call's step, and
    // the common Step below is skipped. That part stands for LOAD_BUDGET placements, so a caller
    // with another budget, such as LoadDatabase with its unlimited one, still gets a step of its
    // own here.
    bool stepped = false;
    if (!loader)
    {
        loader = LevelDatabasePreload::Take(finished);
        stepped = loader != nullptr;
        if (stepped && !finished && placementBudget != LOAD_BUDGET)
            finished = loader->Step(placementBudget);
    }
    if (!loader)
    {
        // A missing resource fails before a loader is made, so a later call tries to read it
        // again.
        const std::optional<std::string> text = engine::Resources::LoadText(DATABASE_RESOURCE);
        if (!text)
        {
            return Loaded::Failure(std::string(DATABASE_RESOURCE) + ": the level database does not exist");
        }
        loader = std::make_unique<LevelDatabaseLoader>(*text, DATABASE_RESOURCE, [](const std::string& path) {
            return engine::Resources::LoadText(path);
        });
    }
    if (!stepped)
        finished = loader->Step(placementBudget);
    if (!finished)
    {
        return Loaded::Success(false);
    }
    base::Result<LevelDatabase> loaded = loader->Take();
    // Dropped before the result is tested: after a failure neither loader nor database is left,
    // and another call starts from the beginning.
    loader.reset();
    if (!loaded.Ok())
    {
        return Loaded::Failure(loaded.error);
    }
    database = std::make_shared<const LevelDatabase>(std::move(*loaded.value));
    return Loaded::Success(true);
}

// Looks the hole up afresh on each call and keeps no pointer. The result can be null, so callers
// test it.
PlayerBehavior* LevelController::Player() const
{
    if (!playerPath.empty())
    {
        if (engine::SceneObject* object = engine::SceneObject::Find(playerPath))
        {
            if (auto* player = object->GetComponent<PlayerBehavior>())
            {
                return player;
            }
        }
    }
    return PlayerBehavior::Player();
}

void LevelController::BindTimer()
{
    // Without a countdown the level still runs, just with no time limit from here: the other uses
    // of `timer` test for null.
    timer = gamekit::CountdownTimer::Instance();
    if (timer == nullptr)
    {
        base::Log::Error("LevelController.Initialise: the scene has no countdown timer");
        return;
    }
    if (TimerUpgrade* upgrade = UpgradeFactory::Timer())
    {
        // The seconds are read from the upgrade's current stage whenever the function is called,
        // so a bought stage counts without binding again.
        timer->BindUpgrade(*upgrade, [upgrade] { return upgrade->GetCurrentStage().Seconds(); });
    }
    timerSubscription = engine::Subscription(timer->OnTimerCompleted, [this] { OnTimerCompleted(); });
}

// Pages are looked up once and kept in statics. A missing page leaves null, which is why later
// uses test for it.
void LevelController::Initialise()
{
    BindTimer();
    uiGame = gamekit::UIController::GetPage<UIGame>();
    uiPersistent = gamekit::UIController::GetPage<UIPersistent>();
    engine::SceneObject* object = engine::SceneObject::Create("Level Behavior");
    LevelBehavior = object->AddComponent<game::LevelBehavior>();
    radiusSubscription = engine::Subscription(PlayerBehavior::OnRadiusChanged, [](float radius) {
        GameEvents::Raise("radius", {{"radius", radius}});
    });
    growthSubscription = engine::Subscription(PlayerBehavior::OnGrown, [] {
        if (uiGame != nullptr)
        {
            uiGame->ShowGrowthText();
        }
    });
}

void LevelController::SubscribeJoystick()
{
    // Several paths arm the first touch again, and it may still be armed. A second subscription
    // would overwrite the stored id, and the first could no longer be removed.
    if (joystickSubscribed)
    {
        return;
    }
    joystickSubscription = gamekit::Joystick::OnJoystickTouched().Subscribe([this] { OnJoystickTouched(); });
    joystickSubscribed = true;
}

void LevelController::UnsubscribeJoystick()
{
    if (joystickSubscribed)
    {
        gamekit::Joystick::OnJoystickTouched().Unsubscribe(joystickSubscription);
        joystickSubscribed = false;
    }
}

namespace
{
// Reads the global level id and database, so it belongs after the level has been chosen. The price
// is summed over the placements on each call.
void AnnounceLevel(const Level& level)
{
    GameEvents::Raise("level_loaded", {{"level", GameController::LevelId()},
                                       {"props", level.props.size()},
                                       {"maxPrice", LevelController::Database().MaxPrice(level)}});
}

void SetJoystickControl(bool enabled)
{
    if (gamekit::Joystick* joystick = gamekit::Joystick::Instance())
    {
        if (enabled)
        {
            joystick->EnableControl();
        }
        else
        {
            joystick->DisableControl();
        }
    }
}
} // namespace

void LevelController::LoadLevel(int levelId)
{
    // Points into the shared database, which must therefore outlive the level. Ids wrap around in
    // GetLevel, so ids past the last level start again at the first.
    LevelData = &database->GetLevel(levelId);
    isRevived = false;
    // Goes before the hole's Init: this publishes the level's rectangle and the hole's start in
    // LevelContext.
    LevelBehavior->Init(*LevelData, groundMaterial, voidMaterial);
    if (PlayerBehavior* hole = Player())
    {
        hole->Init();
        gamekit::CameraController::SetMainTarget(&hole->GetTransform());
    }
    else
    {
        base::Log::Error("LevelController.LoadLevel: the scene has no hole");
    }
    gamekit::UIController::ShowPage<UIPersistent>();
    if (uiPersistent != nullptr)
    {
        uiPersistent->ShowTimer();
    }
    if (auto* menu = gamekit::UIController::GetPage<UIMainMenu>())
    {
        menu->RefreshLevelLabel();
    }
    SubscribeJoystick();
    SetState(LevelState::Menu);
    AnnounceLevel(*LevelData);
}

// Reuses the running level and the hole instead of initialising them again, so it relies on an
// earlier LoadLevel.
void LevelController::LoadNextLevel(int levelId)
{
    LevelData = &database->GetLevel(levelId);
    LevelBehavior->NextLevel(*LevelData);
    if (timer != nullptr)
    {
        timer->Reset(true);
    }
    if (uiPersistent != nullptr)
    {
        uiPersistent->ShowTimer();
    }
    gamekit::CameraController::SetCameraType(gamekit::CameraType::Gameplay);
    // The end of the last attempt switched the joystick off; without this the first touch could
    // not start play.
    SetJoystickControl(true);
    SubscribeJoystick();
    if (PlayerBehavior* hole = Player())
    {
        hole->ResetPlayer(true);
    }
    isRevived = false;
    gamekit::UIController::HidePage<UILevelCompleteBase>();
    gamekit::UIController::ShowPage<UIMainMenu>();
    if (auto* menu = gamekit::UIController::GetPage<UIMainMenu>())
    {
        menu->RefreshLevelLabel();
    }
    if (uiGame != nullptr)
    {
        uiGame->SetLevelProgress(0.0f);
    }
    SetState(LevelState::Menu);
    AnnounceLevel(*LevelData);
}

void LevelController::OnJoystickTouched()
{
    // Only the first touch of a level counts.
    UnsubscribeJoystick();
    if (State() != LevelState::Menu)
    {
        return;
    }
    gamekit::UIController::HidePage<UIMainMenu>([] { gamekit::UIController::ShowPage<UIGame>(); });
    gamekit::CameraController::SetCameraType(gamekit::CameraType::Gameplay);
    // The income of an attempt is paid into TempMoney, so it starts from zero or the last
    // attempt's sum would be counted again.
    gamekit::CurrenciesController::Set(gamekit::CurrencyType::TempMoney, 0);
    if (timer != nullptr)
    {
        timer->Play();
    }
    // A reward still flying from the last level is settled, not flown over the new play.
    CurrencyCloud::Settle();
    SetState(LevelState::Playing);
    Raise("play_started");
}

void LevelController::OnTimerCompleted()
{
    if (State() != LevelState::Playing)
    {
        return;
    }
    SetJoystickControl(false);
    Raise("timer_completed");
    // One revive per load: the first time-out offers it, and when the 10 added seconds run out the
    // level is lost at once. The state is still Playing then, which is why ReviveFailed accepts
    // that state too.
    if (isRevived)
    {
        ReviveFailed();
        return;
    }
    SetState(LevelState::ReviveOffer);
    Raise("revive_offered");
    if (uiGame != nullptr)
    {
        uiGame->ShowRevivePanel();
    }
}

void LevelController::ReviveSuccess()
{
    // A video answer that arrives after the level moved on changes nothing.
    if (instance == nullptr || State() != LevelState::ReviveOffer)
    {
        return;
    }
    isRevived = true;
    if (instance->timer != nullptr)
    {
        // The countdown has run out at this point, so the seconds are added before it is started
        // again.
        instance->timer->AddTime(REVIVE_SECONDS);
        instance->timer->Play();
    }
    SetJoystickControl(true);
    SetState(LevelState::Playing);
    Raise("revived");
}

void LevelController::EndAttempt(const char* sound)
{
    // Nothing cancels this call: once the attempt has ended, the finish always follows.
    gamekit::Tween::DelayedCall(FINISH_DELAY, [] {
        if (instance != nullptr)
        {
            instance->SpawnFinish();
        }
    });
    if (uiPersistent != nullptr)
    {
        uiPersistent->HideTimer();
    }
    SetJoystickControl(false);
    gamekit::AudioController::PlaySound(sound, 1.0f, 1.0f);
}

void LevelController::ReviveFailed()
{
    // Only an attempt that is still running can be lost, and only once.
    if (instance == nullptr || (State() != LevelState::ReviveOffer && State() != LevelState::Playing))
    {
        return;
    }
    SetState(LevelState::Lost);
    Raise("lost");
    // Comes 0.3 s after the loss, while the finish comes after 2.3 s, which leaves the text about
    // 2 s before the in-game page is hidden.
    gamekit::Tween::DelayedCall(TIME_OUT_TEXT_DELAY, [] {
        if (uiGame != nullptr)
        {
            uiGame->ShowTimeOutText();
        }
    });
    EndAttempt("lose");
}

void LevelController::EverythingCollected()
{
    // Only a running attempt can be won: a last prop swallowed after the time ran out does not
    // overturn a loss or a pending revive offer.
    if (instance == nullptr || State() != LevelState::Playing)
    {
        return;
    }
    if (instance->timer != nullptr)
    {
        instance->timer->Pause();
    }
    SetState(LevelState::Won);
    Raise("won");
    if (uiGame != nullptr)
    {
        uiGame->ShowCollectedText();
    }
    EndAttempt("win");
}

void LevelController::SpawnFinish()
{
    // The call arrives by delay, so the state is tested again; moving on to Finish also makes a
    // second call do nothing.
    if (State() != LevelState::Lost && State() != LevelState::Won)
    {
        return;
    }
    gamekit::UIController::HidePage<UIGame>();
    SetState(LevelState::Finish);
    LevelBehavior->SpawnFinish();
    if (PlayerBehavior* hole = Player())
    {
        hole->MoveToStart();
    }
    gamekit::CameraController::DoOffsetMultiplier(1.0f, 0.5f, gamekit::Ease::Linear);
    gamekit::CameraController::SetCameraType(gamekit::CameraType::Finish);
}

void LevelController::OnLevelCompleteShown()
{
    if (State() == LevelState::Finish)
    {
        SetState(LevelState::Complete);
    }
}

// Keeps LevelData and the props and only puts them back, unlike LoadNextLevel. Clearing isRevived
// gives the new attempt its own revive offer.
void LevelController::ReplayLevel()
{
    if (instance == nullptr)
    {
        return;
    }
    LevelBehavior->ResetLevel();
    if (instance->timer != nullptr)
    {
        instance->timer->Reset(false);
    }
    if (uiPersistent != nullptr)
    {
        uiPersistent->ShowTimer();
    }
    gamekit::CameraController::SetCameraType(gamekit::CameraType::Gameplay);
    gamekit::UIController::HidePage<UILevelCompleteBase>();
    gamekit::UIController::ShowPage<UIMainMenu>();
    if (uiGame != nullptr)
    {
        uiGame->SetLevelProgress(0.0f);
    }
    if (PlayerBehavior* hole = instance->Player())
    {
        hole->ResetPlayer(false);
    }
    SetJoystickControl(true);
    instance->SubscribeJoystick();
    isRevived = false;
    SetState(LevelState::Menu);
    if (LevelData != nullptr)
    {
        AnnounceLevel(*LevelData);
    }
}

// Statics outlive the scene, so they are reset by hand. The pointers are just dropped; what they
// point at is not deleted here.
void LevelController::Shutdown()
{
    instance = nullptr;
    LevelBehavior = nullptr;
    isRevived = false;
    uiGame = nullptr;
    uiPersistent = nullptr;
    LevelContext::Shutdown();
    GameCommands::Shutdown();
    onStateChangedSlot.Shutdown();
}

} // namespace game
