#include "game/flow/GameController.h"

#include <algorithm>

#include <memory>

#include "base/FieldReader.h"
#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/dialog/DialogManager.h"
#include "gamekit/ads/AdsManager.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/floating/FloatingTextController.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/save/SimpleIntSave.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "game/flow/BannerInset.h"
#include "game/records/GameCommands.h"
#include "game/records/GameEvents.h"
#include "game/records/LevelContext.h"
#include "game/records/GameTexts.h"
#include "game/flow/LevelController.h"
#include "game/flow/SaveMirror.h"
#include "game/meta/UIMainMenu.h"
#include "game/hole/PlayerBehavior.h"
#include "game/meta/GameUpgrade.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/HoleSizeUpgradeStage.h"
#include "game/meta/UpgradeType.h"
#include "game/meta/StoreController.h"
#include "game/meta/UpgradeFactory.h"

namespace game
{
namespace
{
// Refers to an object held by SaveController. It is null until ReadSave has run and again after
// OnDestroy or Shutdown, so the accessors test it.
gamekit::SimpleIntSave* levelIdSave = nullptr;
std::string startupError;

void Missing(const char* type)
{
    base::Log::Error(std::string("Script Holder doesn't have ") + type + " script added to it");
}
} // namespace

// Shortcuts to this component and its neighbours on the same object, filled in OnCreate. They may
// be null.
GameController* GameController::instance = nullptr;
LevelController* GameController::levelController = nullptr;
gamekit::UpgradesController* GameController::upgradeController = nullptr;
gamekit::CurrenciesController* GameController::currenciesController = nullptr;
gamekit::FloatingTextController* GameController::floatingTextController = nullptr;

void GameController::ReadFields(GameController& controller, base::FieldReader& fields)
{
    controller.isbnObjectPath = fields.String("isbnObject", controller.isbnObjectPath);
    controller.isbnTextPath = fields.String("isbnText", controller.isbnTextPath);
}

int GameController::LevelId()
{
    return LevelContext::Get().LevelId();
}

void GameController::SetLevelId(int levelId)
{
    // Changes the value in the save object and does not write the file itself; NextLevel calls
    // Save afterwards. Before the save is read the number is dropped.
    if (levelIdSave != nullptr)
    {
        levelIdSave->value = levelId;
    }
}

const std::string& GameController::StartupError()
{
    return startupError;
}

void GameController::OnCreate()
{
    instance = this;
    nextLevelCommand = engine::Subscription(GameCommands::OnNextLevel(), [this] {
        if (instance == this)
            NextLevel();
    });
    startupError.clear();
    RegisterInvokable("InvokeShowBander", [this] { InvokeShowBander(); });
    // With cloud archives the game waits behind the loading screen for the archive step of the SDK's
    // start-up (it ends in success or failure), so a newer archive is merged in before the save is
    // read. When nothing of the progress survives here, that step downloads whatever the versions say.
    SaveMirror& mirror = SaveMirror::Instance();
    if (SaveMirror::ArchivesOn() && !mirror.ProgressSurvives())
        KorvelSDK::IArchivesManager::Instance().ForceDownload();
    if (SaveMirror::ArchivesOn() && !gamekit::SaveController::IsInitialised() &&
        !KorvelSDK::KVSDKManager::Instance().IsInitComplete())
    {
        waitingForArchive = true;
        sdkStarted = engine::Subscription(KorvelSDK::SDKEvent::InitComplete, [this] { EndArchiveWait(); });
    }
    else
    {
        mirror.PrepareSave();
        ReadSave(base::Files::Exists(gamekit::SaveController::GetFilePath()));
    }

    engine::SceneObject& holder = GetSceneObject();
    upgradeController = holder.GetComponent<gamekit::UpgradesController>();
    if (upgradeController == nullptr)
    {
        Missing("UpgradesController");
    }
    currenciesController = holder.GetComponent<gamekit::CurrenciesController>();
    if (currenciesController == nullptr)
    {
        Missing("CurrenciesController");
    }
    levelController = holder.GetComponent<LevelController>();
    if (levelController == nullptr)
    {
        Missing("LevelController");
    }
    floatingTextController = holder.GetComponent<gamekit::FloatingTextController>();
    if (floatingTextController == nullptr)
    {
        Missing("FloatingTextController");
    }
    SetIsbn();
}

void GameController::ReadSave(bool hadLocalSave)
{
    gamekit::SaveController::Init(true, false, -1.0f);
    levelIdSave = &gamekit::SaveController::GetSaveObject<gamekit::SimpleIntSave>(LEVEL_ID_SAVE);
    if (levelIdSave->value < 0)
    {
        base::Log::Warning("GameController: the saved level number " + std::to_string(levelIdSave->value) +
                             " is negative; starting from level 0");
        levelIdSave->value = 0;
    }
    if (levelIdSave->value > MAX_LEVEL_ID)
    {
        base::Log::Warning("GameController: the saved level number " + std::to_string(levelIdSave->value) +
                             " is beyond the last one counted; playing level " + std::to_string(MAX_LEVEL_ID));
        levelIdSave->value = MAX_LEVEL_ID;
    }
    LevelContext::Edit().SetLevelSave(levelIdSave);
    SaveMirror::Instance().Attach();
    if (hadLocalSave)
        SaveMirror::Instance().MirrorLocalSave();
}

void GameController::EndArchiveWait()
{
    if (!waitingForArchive)
        return;
    waitingForArchive = false;
    SaveMirror::Instance().PrepareSave();
    ReadSave(base::Files::Exists(gamekit::SaveController::GetFilePath()));
    if (startPending && KorvelSDK::KVSDKManager::Instance().IsPastCompliance())
    {
        startPending = false;
        StartLoading();
    }
}

void GameController::WaitForSdk()
{
    const KorvelSDK::KVSDKManager& sdk = KorvelSDK::KVSDKManager::Instance();
    if (!sdk.IsAtComplianceScreen())
        networkWaited += engine::Time::UnscaledDeltaTime();
    const bool ready = !waitingForArchive && sdk.IsPastCompliance();
    if (!ready && networkWaited <= SDK_NETWORK_WAIT_SECONDS)
        return;
    if (!ready)
        base::Log::Warning("GameController: the SDK's start-up did not end in time; starting on this device's save");
    if (waitingForArchive)
        EndArchiveWait();
    if (startPending)
    {
        startPending = false;
        StartLoading();
    }
}

void GameController::WhenConsented(std::function<void()> request)
{
    KorvelSDK::KVSDKManager& sdk = KorvelSDK::KVSDKManager::Instance();
    if (sdk.IsConsentGiven())
    {
        request();
        return;
    }
    afterConsent.push_back(std::move(request));
    if (afterConsent.size() > 1)
        return;
    consented = engine::Subscription(sdk.consentGiven, [this] {
        std::vector<std::function<void()>> due;
        due.swap(afterConsent);
        for (const std::function<void()>& waiting : due)
            waiting();
    });
}

void GameController::OnDestroy()
{
    nextLevelCommand.Reset();
    if (instance == this)
    {
        instance = nullptr;
        levelController = nullptr;
        upgradeController = nullptr;
        currenciesController = nullptr;
        floatingTextController = nullptr;
        levelIdSave = nullptr;
        LevelContext::Edit().SetLevelSave(nullptr);
    }
}

void GameController::SetIsbn()
{
    isbnObject = engine::SceneObject::Find(isbnObjectPath);
    if (engine::SceneObject* label = engine::SceneObject::Find(isbnTextPath))
    {
        isbnText = label->GetComponent<engine::Label>();
    }
    std::optional<KorvelSDK::GameConfig> config;
    if (KorvelSDK::KVSDKBase* sdk = KorvelSDK::KV::SDK())
    {
        config = sdk->GetGameConfig();
    }
    if (isbnObject)
    {
        isbnObject->SetActive(true);
    }
    if (config)
    {
        ShowIsbnText(config->isbn);
    }
    // The number is the server's: at creation the login has seldom answered, so its answer fills it in.
    onlineData = engine::Subscription(KorvelSDK::SDKEvent::GetOnlineDataSuc, [this](const KorvelSDK::DataStruct::LoginData& data) {
        if (data.gameConfig)
            ShowIsbnText(data.gameConfig->isbn);
    });
    // The label shows its 3.5 s once the player can see it: the loading screen covers it until then.
    if (gamekit::LoadingScreen::IsShown())
    {
        loadingHidden = engine::Subscription(gamekit::LoadingScreen::OnHidden(), [this] {
            loadingHidden.Reset();
            Invoke("InvokeShowBander", ISBN_SECONDS);
        });
    }
    else
    {
        Invoke("InvokeShowBander", ISBN_SECONDS);
    }
}

void GameController::ShowIsbnText(const std::string& isbn)
{
    if (isbnText)
    {
        isbnText->SetText(isbn);
    }
}

void GameController::InvokeShowBander()
{
    InsetDialogsAboveBanner();
    WhenConsented([] { KorvelSDK::KVSDKManager::Instance().ShowBanner({0.0f, 0.0f, 0.0f, 0.0f}); });
    if (isbnObject)
    {
        isbnObject->SetActive(false);
    }
}

void GameController::InsetDialogsAboveBanner()
{
    // Notices opened from a page (the age notice) and the SDK's message boxes are laid out above the
    // banner too, each canvas at its own scale.
    for (engine::SceneObject* canvas : {KorvelFramework::DialogManager::Instance().GetDialogCanvas(),
                                        KorvelFramework::AlertManager::Instance().GetAlertCanvas()})
    {
        // Makes the method repeatable: a canvas that has an inset is left alone, and one that did
        // not exist at the first call can get its inset at a later one. InvokeShowBander and
        // InitialiseGame both call it.
        if (canvas == nullptr || canvas->GetComponent<BannerInset>() != nullptr)
            continue;
        auto* inset = canvas->AddComponent<BannerInset>();
        // The inset counts in the units of its canvas, so it takes the height of that canvas's own
        // reference area; without a scaler the default of 960 stays.
        if (const auto* scaler = canvas->GetComponent<engine::CanvasScaler>())
            inset->bannerHeight = scaler->referenceResolution.y;
    }
}

bool GameController::LoadData()
{
    if (const base::Result<> texts = GameTexts::Check(); !texts)
    {
        startupError = texts.error;
        return false;
    }
    auto upgrades = UpgradeFactory::Load();
    if (!upgrades.Ok())
    {
        startupError = upgrades.error;
        return false;
    }
    // The level check below runs before the registry is initialised: it takes the radii from the data.
    holeRadii = {PlayerBehavior::FINISH_RADIUS};
    for (const auto& upgrade : *upgrades.value)
        if (const auto* holeSize = dynamic_cast<const HoleSizeUpgrade*>(upgrade.get()))
            for (const HoleSizeUpgradeStage& stage : holeSize->Upgrades())
                holeRadii.push_back(stage.holeRadius);
    gamekit::UpgradesController::SetDatabase(std::move(*upgrades.value));
    if (const base::Result<> store = StoreController::LoadDatabase(); !store)
    {
        startupError = store.error;
        return false;
    }
    return true;
}

base::Result<> GameController::CheckHoleReach() const
{
    const LevelDatabase& database = LevelController::Database();
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < database.levels.size(); ++i)
        labels.push_back("level " + std::to_string(i));
    const std::string problem = database.CheckHoleReach(holeRadii, labels);
    return problem.empty() ? base::Result<>::Success() : base::Result<>::Failure(problem);
}

void GameController::OnStart()
{
    // Behind the loading screen the game waits for the SDK's compliance screens to be answered (they
    // are drawn above it) and, on a new install with archives, for the archive.
    if (waitingForArchive || !KorvelSDK::KVSDKManager::Instance().IsPastCompliance())
    {
        startPending = true;
        return;
    }
    StartLoading();
}

void GameController::StartLoading()
{
    if (!LoadData())
    {
        base::Log::Error("GameController: the game cannot start: " + startupError);
        return;
    }
    loadingLevels = true;
    loadingSince = engine::Time::FrameCount();
    ContinueLoading();
}

void GameController::ContinueLoading()
{
    // Levels of thousands of props are read a part a frame behind the loading screen; the shipped
    // levels are read at once, in the first frame.
    bool done = true;
    if (levelController != nullptr)
    {
        const base::Result<bool> part = levelController->LoadDatabasePart(LevelController::LOAD_BUDGET);
        if (!part)
        {
            loadingLevels = false;
            startupError = part.error;
            base::Log::Error("GameController: the game cannot start: " + startupError);
            return;
        }
        done = *part.value;
    }
    ++loadingParts;
    if (!done)
    {
        return;
    }
    loadingLevels = false;
    // Told once, not refused: such a level still plays, but the hole cannot open the ground where it
    // reaches beyond the square, so props there cannot be swallowed (tools/levelgen.py refuses it).
    if (levelController != nullptr)
    {
        if (const base::Result<> reach = CheckHoleReach(); !reach)
        {
            base::Log::Error("GameController: " + reach.error);
        }
    }
    if (loadingParts > 1)
    {
        initialiseNext = true; // the frame that read the last part has done its share
        return;
    }
    InitialiseGame();
}

void GameController::OnUpdate()
{
    if (startPending || waitingForArchive)
    {
        WaitForSdk();
    }
    if (initialiseNext)
    {
        initialiseNext = false;
        InitialiseGame();
    }
    else if (loadingLevels && engine::Time::FrameCount() > loadingSince)
    {
        ContinueLoading(); // one part a frame: not again in the frame that began the loading
    }
}

void GameController::InitialiseGame()
{
    if (currenciesController != nullptr)
    {
        currenciesController->Init();
    }
    if (upgradeController != nullptr)
    {
        upgradeController->Init();
    }
    if (floatingTextController != nullptr)
    {
        floatingTextController->Init();
    }
    if (auto* sounds = GetSceneObject().GetComponent<gamekit::AudioController>())
    {
        sounds->Init();
    }
    uiController = gamekit::UIController::Instance();
    if (uiController != nullptr)
    {
        uiController->Init();
        uiController->InitPages();
    }
    // The store's videos go through the publisher's SDK like every other video of the game.
    gamekit::AdsManager::SetRewardedVideoHandler([](std::function<void()> onSuccess, std::function<void()> onFailure) {
        KorvelSDK::KVSDKManager::Instance().ShowReward(std::move(onSuccess), std::move(onFailure));
    });
    StoreController::Init();
    AnnounceChanges();
    if (levelController == nullptr)
    {
        startupError = "the script holder has no LevelController";
        return;
    }
    levelController->Initialise();
    levelController->LoadLevel(LevelId());
    gamekit::UIController::ShowPage<UIMainMenu>();
    gamekit::LoadingScreen::MarkAsReadyToHide();
    InsetDialogsAboveBanner();
    // The start-up interstitial and banner are asked for once the player has accepted the privacy
    // policy: at once on a start that found it given, else when it is.
    WhenConsented([] {
        KorvelSDK::KVSDKManager::Instance().ShowInsterByOther(LevelId(), nullptr, "");
        KorvelSDK::KVSDKManager::Instance().ShowBanner({0.0f, 0.0f, 0.0f, 0.0f});
    });
}

void GameController::AnnounceChanges()
{
    currencySubscription = engine::Subscription(
        gamekit::CurrenciesController::OnAnyCurrencyChanged(), [](gamekit::CurrencyType currency, int difference) {
            GameEvents::Raise("currency", {{"currency", gamekit::CurrencyName(currency)},
                                           {"amount", gamekit::CurrenciesController::Get(currency)},
                                           {"difference", difference}});
        });
    // Dropping the old subscriptions first keeps a repeated call from announcing the same upgrade
    // twice.
    upgradeSubscriptions.clear();
    for (const auto& upgrade : gamekit::UpgradesController::GetUpgrades())
    {
        GameUpgrade* typed = dynamic_cast<GameUpgrade*>(upgrade.get());
        // Only a GameUpgrade has a type that can be named in the event, so others are passed over.
        if (typed == nullptr)
        {
            continue;
        }
        // The callback holds a bare pointer, so the upgrade must live as long as its subscription.
        upgradeSubscriptions.emplace_back(typed->OnUpgraded, [typed] {
            // "type" names the event itself, so the upgrade's type goes under "upgrade".
            GameEvents::Raise("upgrade", {{"upgrade", UpgradeTypeName(typed->Type())}, {"level", typed->GetUpgradeLevel()}});
        });
    }
}

// The cap is applied before 1 is added: at MAX_LEVEL_ID the minimum gives MAX_LEVEL_ID - 1, and
// adding 1 leads back to the same number, so the count neither passes the limit nor overflows.
void GameController::NextLevel()
{
    gamekit::CurrenciesController::Set(gamekit::CurrencyType::Money, 0);
    // The count stops at the last number it can show and advance from; the levels themselves wrap.
    SetLevelId(std::min(LevelId(), MAX_LEVEL_ID - 1) + 1);
    // Writes the emptied money and the new level number together, before the next level loads, so
    // closing the game during the load does not lose the advance.
    gamekit::SaveController::Save();
    if (levelController != nullptr)
    {
        levelController->LoadNextLevel(LevelId());
    }
}

void GameController::OnApplicationFocus(bool focused)
{
    if (!focused)
    {
        gamekit::SaveController::Save();
    }
}

void GameController::OnApplicationPause(bool paused)
{
    // Mobile systems can end a paused app without any quit call, so progress has to be stored at
    // this point.
    if (paused)
    {
        gamekit::SaveController::Save();
    }
}

void GameController::OnApplicationQuit()
{
    gamekit::SaveController::Save();
}

// Clears the shared state whichever controller set it, unlike OnDestroy, and also the start-up
// error, which OnDestroy leaves readable.
void GameController::Shutdown()
{
    instance = nullptr;
    levelController = nullptr;
    upgradeController = nullptr;
    currenciesController = nullptr;
    floatingTextController = nullptr;
    levelIdSave = nullptr;
    startupError.clear();
}

} // namespace game
