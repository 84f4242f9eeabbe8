#include "sdk/core/KVSDKManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/WallClock.h"
#include "sdk/core/IsoTime.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/ServerTime.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/records/RootData.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

KVSDKManager& KVSDKManager::Instance()
{
    if (!instance)
        instance.reset(new KVSDKManager());
    return *instance;
}

void KVSDKManager::Shutdown() { instance.reset(); }

KVSDKManager::KVSDKManager() : screens(std::make_unique<KVScreens>())
{
    StartShowRewardAdTime = KorvelFramework::Utility::WallClock::DeviceNow();
    LaunchGameTime = StartShowRewardAdTime;
}

KVSDKManager::~KVSDKManager() { *alive = false; }

void KVSDKManager::SetScreens(std::unique_ptr<KVScreens> replacement)
{
    screens = replacement ? std::move(replacement) : std::make_unique<KVScreens>();
}

void KVSDKManager::Step(const std::string& step, bool ok) { stepDone.Invoke(step, ok); }

void KVSDKManager::Answer(const std::string& request, const std::string& result) { requestMade.Invoke(request, result); }

// ---------------------------------------------------------------------------------------------------
// Start-up chain

void KVSDKManager::Init()
{
    if (!engine::SceneObject::Find("GameLoader"))
    {
        engine::SceneObject* loader = engine::SceneObject::Create("GameLoader");
        loader->AddComponent<KorvelFramework::GameLoader>();
        ServerTime::Instance().Init();
    }
    Step("GameLoader", true);

    const IsoTime::Clock::time_point now = ServerTime::LocalNow();
    if (engine::Preferences::GetString(FIRST_LAUNCH_KEY).empty())
        engine::Preferences::SetString(FIRST_LAUNCH_KEY, IsoTime::Format(now));
    engine::Preferences::SetString(LAST_LAUNCH_KEY, IsoTime::Format(now));
    LaunchGameTime = now;
    // Read before anything can show an advertisement, the start-up interstitial included.
    _removedAd = StoragerManager::Instance().GetInt(StoragerManager::Instance().kv_removedad, 0) == 1;
    Step("LaunchTimes", true);

    if (engine::SceneObject::Find("KorvelSDK"))
        return;
    engine::SceneObject* owner = engine::SceneObject::Create("KorvelSDK");
    owner->SetKeepAcrossScenes(true);
    // Nothing of the device's leaves for tracking or advertising before the player has had their say.
    consentPending = true;
    phase = StartupPhase::OnlineData;
    Debug::LogSDK("KVSDKManager.Init version = " + SDKConfig::Version + " GameName:" + SDKConfig::GameName);
    engine::Log::SetEnabled(IsLog());
    if (FreePay() || FreeReward())
        Debug::LogSDK(std::string("KVSDKManager.Init development switches on:") + (FreePay() ? " IsFreePay" : "") +
                      (FreeReward() ? " IsFreeReward" : ""));

    AddPlatformComponent(*owner);
    if (!_SDK)
    {
        phase = StartupPhase::Stopped;
        Step("Platform", false);
        return;
    }
    _SDK->Init();
    IArchivesManager::Instance().Init();
    Step("Platform", true);
    StartOnlineData();
}

void KVSDKManager::AddPlatformComponent(engine::SceneObject& owner)
{
    // The platform components live in the platform module, which registers them by name.
    const std::string type =
        !platformOverride.empty() ? platformOverride : SDKConfig::AddEditorComponent ? "KVEditor" : "KVAndroid";
    engine::FieldReader fields(type);
    std::unique_ptr<engine::Component> made =
        engine::ComponentRegistry::Has(type) ? engine::ComponentRegistry::Create(type, fields) : nullptr;
    auto* sdk = dynamic_cast<KVSDKBase*>(made.get());
    if (!sdk)
    {
        Debug::LogSDK("KVSDKManager.Init.fail: no platform component " + type + " in this build");
        return;
    }
    made.release();
    owner.AttachComponent(std::unique_ptr<engine::Component>(sdk));
    _SDK = sdk;
}

void KVSDKManager::StartOnlineData()
{
    if (!_SDK->IsUseOnlineData())
    {
        Step("OnlineData", true);
        StartPrivacy();
        return;
    }
    std::weak_ptr<bool> living = alive;
    _SDK->GetOnLineData(
        [this, living] {
            if (living.expired())
                return;
            Step("OnlineData", true);
            StartPrivacy();
        },
        [this, living](const std::string& message) {
            if (living.expired())
                return;
            Step("OnlineData", false);
            if (_SDK && _SDK->IsEnterGameNoData())
            {
                StartPrivacy();
                return;
            }
            Debug::LogSDK("InitOnlineData.fail " + message);
            phase = StartupPhase::Stopped;
            SDKEvent::GetOnlineDataFail.Invoke(message);
        });
}

void KVSDKManager::StartPrivacy()
{
    if (!_SDK || !_SDK->IsPrivacy())
    {
        GiveConsent();
        StartRealName();
        return;
    }
    phase = StartupPhase::Consent;
    std::weak_ptr<bool> living = alive;
    ShowPrivacy([this, living](bool agreed) {
        if (living.expired())
            return;
        if (agreed)
            GiveConsent();
        Step("Privacy", agreed);
        if (!agreed)
        {
            // The chain stops here; the screen's answer is final for this run.
            phase = StartupPhase::Stopped;
            if (_SDK)
                _SDK->QuitGame();
            return;
        }
        StartRealName();
    });
}

void KVSDKManager::StartRealName()
{
    if (!_SDK || !_SDK->IsRealName())
    {
        StartArchive();
        return;
    }
    phase = StartupPhase::RealName;
    std::weak_ptr<bool> living = alive;
    ShowRealName([this, living] {
        if (living.expired())
            return;
        Step("RealName", true);
        StartArchive();
    });
}

void KVSDKManager::StartArchive()
{
    phase = StartupPhase::Archive;
    if (!_SDK || !_SDK->IsArchive())
    {
        InitEnd();
        return;
    }
    std::weak_ptr<bool> living = alive;
    IArchivesManager::Instance().GetOnlineData([this, living](int status, const std::string& message) {
        if (living.expired())
            return;
        // A failed download still lets the game start, on what this device holds.
        if (status != 0)
            Debug::LogSDK("KVSDKManager.Archive: " + message);
        Step("Archive", status == 0);
        InitEnd();
    });
}

void KVSDKManager::InitEnd()
{
    phase = StartupPhase::Done;
    Step("InitComplete", true);
    initComplete = true;
    SDKEvent::InitComplete.Invoke();
    StoragerManager& storage = StoragerManager::Instance();
    const int times = storage.GetInt(storage.kv_login_times, 0);
    storage.SetInt(storage.kv_login_times, times + 1);
    const std::string stored = storage.GetString(storage.kv_cur_login_date, "");
    const int days = storage.GetInt(storage.kv_login_days, 0);
    const std::string today = IsoTime::LocalDate(Now());
    if (stored != today)
    {
        storage.SetInt(storage.kv_login_days, days + 1);
        storage.SetString(storage.kv_cur_login_date, today);
    }
    _removedAd = storage.GetInt(storage.kv_removedad, 0) == 1;
    Debug::LogSDK("KVSDKManager.InitEnd.times " + std::to_string(times));
    ShowAutoInters();
}

void KVSDKManager::GiveConsent()
{
    if (!consentPending)
        return;
    consentPending = false;
    consentGiven.Invoke();
}

bool KVSDKManager::RefusedForConsent(const std::string& name, const std::string& request)
{
    if (!consentPending)
        return false;
    Debug::LogSDK(name + " fail, no privacy consent yet");
    Answer(request, "refused: consent");
    return true;
}

void KVSDKManager::ShowAutoInters()
{
    if (!_SDK || _removedAd || consentPending)
        return;
    const std::optional<GameConfig> config = _SDK->GetGameConfig();
    if (!config || !config->gameStartSpot)
        return;
    const bool fresh = IsNewUserUUID();
    const int open = fresh ? config->gameStartSpot->newOpen : config->gameStartSpot->oldOpen;
    const int delay = fresh ? config->gameStartSpot->newTime : config->gameStartSpot->oldTime;
    if (open == 0)
        return;
    std::weak_ptr<bool> living = alive;
    KorvelFramework::RoutineManager::Instance().Delay(static_cast<float>(delay), [this, living] {
        if (living.expired() || !_SDK || _removedAd || consentPending)
            return;
        _SDK->ShowInters(nullptr, "");
        Answer("start_interstitial", "shown");
    });
}

// ---------------------------------------------------------------------------------------------------
// Compliance dialogs

std::string KVSDKManager::CompliancePath(const std::string& configured, const std::string& folder,
                                         const std::string& name)
{
    if (!configured.empty())
        return configured;
    const bool landscape = Instance().screens->IsLandscape();
    return "SDKWidgets/" + folder + "/" + name + (landscape ? "LSPanel" : "PPanel");
}

void KVSDKManager::ShowPrivacy(BoolCallback result)
{
    std::weak_ptr<bool> living = alive;
    screens->OpenDialog(CompliancePath(SDKConfig::PrivacyPanel, "Privacy", "Privacy"),
                        [this, living, result](int closed) {
                            if (living.expired())
                                return;
                            if (closed == KVScreens::RESULT_OK)
                            {
                                if (result)
                                    result(true);
                                return;
                            }
                            ShowPrivacyConfirm(result);
                        });
}

void KVSDKManager::ShowPrivacyConfirm(BoolCallback result)
{
    screens->OpenDialog(CompliancePath(SDKConfig::PrivacyConfirmPanel, "Privacy", "PrivacyConfirm"),
                        [result](int closed) {
                            if (result)
                                result(closed == KVScreens::RESULT_OK);
                        });
}

void KVSDKManager::ShowRealName(Callback suc)
{
    screens->OpenDialog(CompliancePath(SDKConfig::RealNamePanel, "RealName", "RealName"), [suc](int) {
        if (suc)
            suc();
    });
}

// ---------------------------------------------------------------------------------------------------
// Clock, build parameters, level record, new-user tests

KVSDKManager::Clock::time_point KVSDKManager::Now() const { return ServerTime::Instance().Now(); }

void KVSDKManager::ReportUploadRejected(const std::string& endpoint, const std::string& answer)
{
    std::string reason = "no answer text";
    if (!answer.empty())
    {
        std::string problem;
        if (const std::optional<int> code = DataStruct::RootData::CodeOf(answer, problem))
            reason = "code " + std::to_string(*code);
        else
            reason = "unreadable answer (" + std::to_string(answer.size()) + " bytes)";
    }
    Debug::LogSDK("KVSDKManager.UploadRejected " + endpoint + ": " + reason);
    uploadRejected.Invoke(endpoint, reason);
}

std::string KVSDKManager::AppVersion()
{
    const std::optional<DataStruct::BuildParameter> parameter = GetBuildParameter();
    return parameter && !parameter->versionName.empty() ? parameter->versionName : SINKHAVEN_VERSION_TEXT;
}

std::optional<DataStruct::BuildParameter> KVSDKManager::GetBuildParameter()
{
    if (_buildParameter)
        return _buildParameter;
    const std::optional<std::string> text = engine::Resources::LoadText("BuildParameter");
    if (!text)
        return std::nullopt;
    DataStruct::BuildParameter parameter;
    const base::Result<> read = DataStruct::ParseRecord(*text, parameter);
    if (!read)
    {
        Debug::LogSDK("KVSDKManager.GetBuildParameter.error BuildParameter: " + read.error);
        return std::nullopt;
    }
    _buildParameter = parameter;
    return _buildParameter;
}

bool KVSDKManager::IsLog()
{
    const std::optional<DataStruct::BuildParameter> parameter = GetBuildParameter();
    return parameter ? parameter->isLog == 1 : SDKConfig::IsLog;
}

bool KVSDKManager::IsAbroad()
{
    const std::optional<DataStruct::BuildParameter> parameter = GetBuildParameter();
    return parameter ? parameter->abroad == 1 : SDKConfig::IsAbroad;
}

void KVSDKManager::SetLevel(int level, const std::string& model)
{
    engine::Preferences::SetInt(StoragerManager::Instance().kv_cur_level, level);
    engine::Preferences::SetString(StoragerManager::Instance().kv_cur_level_model, model);
}

int KVSDKManager::GetCurLevel() const { return engine::Preferences::GetInt(StoragerManager::Instance().kv_cur_level, 1); }

std::string KVSDKManager::GetLevelModel() const
{
    return engine::Preferences::GetString(StoragerManager::Instance().kv_cur_level_model, "");
}

void KVSDKManager::SaveImageToAlbum(const engine::Texture* texture, Callback suc, TextCallback fail)
{
    if (!texture)
    {
        if (fail)
            fail("texture is null");
        return;
    }
    if (!_SDK)
    {
        if (fail)
            fail(NOT_INITIALIZED);
        return;
    }
    _SDK->SaveImageToAlbum(*texture, std::move(suc), std::move(fail));
}

KVSDKManager::Clock::duration KVSDKManager::GetTimeFromFirstLaunchToNow() const
{
    const Clock::time_point now = KorvelFramework::Utility::WallClock::DeviceNow();
    // An empty or unreadable stored time counts as now.
    const std::optional<Clock::time_point> first = IsoTime::Parse(engine::Preferences::GetString(FIRST_LAUNCH_KEY));
    return now - first.value_or(now);
}

bool KVSDKManager::IsNewUser() const
{
    if (!_SDK)
        return false;
    const std::optional<GameConfig> config = _SDK->GetGameConfig();
    if (!config || !config->user_ad_rule)
        return false;
    const double hours = std::chrono::duration<double, std::ratio<3600>>(GetTimeFromFirstLaunchToNow()).count();
    return hours < config->user_ad_rule->new_user_ad_time;
}

bool KVSDKManager::IsNewUserUUID() const { return !_SDK || _SDK->IsNewUserUUID(); }

KVFileBase* KVSDKManager::GetFile()
{
    if (!_File && _SDK)
        _File = _SDK->GetFile();
    return _File.get();
}

} // namespace KorvelSDK
