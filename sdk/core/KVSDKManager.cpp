#include "sdk/core/KVSDKManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/GameLoader.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/IsoTime.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/ServerTime.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/records/RootData.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

namespace
{
constexpr const char* NOT_INITIALIZED = "SDK is not initialized";
constexpr float LOADING_TIMEOUT = 5.0f;
constexpr float FAILED_VIDEO_TOAST = 1.6f;
constexpr const char* FIRST_LAUNCH_KEY = "FirstLaunchGameTime";
constexpr const char* LAST_LAUNCH_KEY = "LastLaunchGameTime";

// Wraps a callback so that it runs at most once; a second answer is logged and dropped.
template <class... Args>
std::function<void(Args...)> Once(std::shared_ptr<bool> answered, std::string what, std::function<void(Args...)> run)
{
    return [answered = std::move(answered), what = std::move(what), run = std::move(run)](Args... args) {
        if (*answered)
        {
            Debug::LogSDK(what + ": an answer without a pending request is ignored");
            return;
        }
        *answered = true;
        if (run)
            run(args...);
    };
}

bool FreePay() { return SDKConfig::IsFreePay && SDKConfig::DevelopmentSwitchesAllowed; }
bool FreeReward() { return SDKConfig::IsFreeReward && SDKConfig::DevelopmentSwitchesAllowed; }
} // namespace

KVSDKManager& KVSDKManager::Instance()
{
    if (!instance)
        instance.reset(new KVSDKManager());
    return *instance;
}

void KVSDKManager::Shutdown() { instance.reset(); }

KVSDKManager::KVSDKManager() : screens(std::make_unique<KVScreens>())
{
    StartShowRewardAdTime = ServerTime::LocalNow();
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
    const DataStruct::RecordResult read = DataStruct::ParseRecord(*text, parameter);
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
    const Clock::time_point now = ServerTime::LocalNow();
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

// ---------------------------------------------------------------------------------------------------
// Advertisement gates

void KVSDKManager::ShowBanner(const KVRect& rect)
{
    if (!SDKConfig::EnableBanner)
    {
        Debug::LogSDK("ShowBanner fail, SDKConfig.EnableBanner = false");
        Answer("banner", "refused: EnableBanner");
        return;
    }
    if (!_SDK)
    {
        Debug::LogSDK("ShowBanner fail, " + std::string(NOT_INITIALIZED));
        Answer("banner", "refused: not initialized");
        return;
    }
    if (RefusedForConsent("ShowBanner", "banner"))
        return;
    if (!_SDK->IsOpenBanner())
    {
        Debug::LogSDK("ShowBanner fail, IsOpenBanner = false");
        Answer("banner", "refused: IsOpenBanner");
        return;
    }
    if (_removedAd)
    {
        Debug::LogSDK("ShowBanner fail, _removedAd = True");
        Answer("banner", "refused: _removedAd");
        return;
    }
    StoragerManager& storage = StoragerManager::Instance();
    storage.SetInt(storage.bannerTime, storage.GetInt(storage.bannerTime, 0) + 1);
    ++_showBanner;
    _SDK->ShowBanner(rect);
    Answer("banner", "shown");
}

void KVSDKManager::HideBanner()
{
    if (!SDKConfig::EnableBanner || !_SDK || !_SDK->IsOpenBanner())
        return;
    _showBanner = 0;
    _SDK->HideBanner();
}

void KVSDKManager::ResetBanner()
{
    if (!SDKConfig::EnableBanner)
    {
        Debug::LogSDK("ResetBanner fail, SDKConfig.EnableBanner = false");
        return;
    }
    if (!_SDK || !_SDK->IsOpenBanner())
    {
        Debug::LogSDK("ResetBanner fail, IsOpenBanner = false");
        return;
    }
    _showBanner = 0;
    _SDK->ResetBanner();
}

bool KVSDKManager::InterstitialGate(const std::string& name, const BoolCallback& cb, bool logRemoved)
{
    std::string gate;
    if (!SDKConfig::EnableInterAd)
    {
        Debug::LogSDK(name + " fail, SDKConfig.EnableInterAd = false");
        gate = "EnableInterAd";
    }
    else if (!_SDK)
    {
        Debug::LogSDK(name + " fail, " + NOT_INITIALIZED);
        gate = "not initialized";
    }
    else if (consentPending)
    {
        Debug::LogSDK(name + " fail, no privacy consent yet");
        gate = "consent";
    }
    else if (!_SDK->IsOpneInters())
    {
        Debug::LogSDK(name + " fail, IsOpneInters = false");
        gate = "IsOpneInters";
    }
    else if (name == "ShowInsterByOther" && !_SDK->IsOpneOtherInters())
    {
        Debug::LogSDK(name + " fail, IsOpneOtherInters = false");
        gate = "IsOpneOtherInters";
    }
    else if (_removedAd)
    {
        if (logRemoved)
            Debug::LogSDK(name + " fail, _removedAd = True");
        gate = "_removedAd";
    }
    if (gate.empty())
        return true;
    Answer("interstitial", "refused: " + gate);
    // Every refusal answers the caller, so nobody waits for an interstitial that will never come.
    if (cb)
        cb(false);
    return false;
}

void KVSDKManager::ShowInters(BoolCallback cb, const std::string& scene)
{
    if (!InterstitialGate("ShowInters", cb, true))
        return;
    StoragerManager& storage = StoragerManager::Instance();
    storage.SetInt(storage.intersTime, storage.GetInt(storage.intersTime, 0) + 1);
    _SDK->ShowInters(Once<bool>(std::make_shared<bool>(false), "ShowInters", std::move(cb)), scene);
    Answer("interstitial", "shown");
}

void KVSDKManager::ShowIntersByPause(int level, BoolCallback cb, const std::string& scene)
{
    if (!InterstitialGate("ShowIntersByPause", cb, false))
        return;
    _SDK->ShowIntersByPause(level, Once<bool>(std::make_shared<bool>(false), "ShowIntersByPause", std::move(cb)), scene);
    Answer("interstitial", "shown");
}

void KVSDKManager::ShowIntersByFinish(int level, BoolCallback cb, const std::string& scene)
{
    if (!InterstitialGate("ShowIntersByFinish", cb, true))
        return;
    _SDK->ShowIntersByFinish(level, Once<bool>(std::make_shared<bool>(false), "ShowIntersByFinish", std::move(cb)),
                             scene);
    Answer("interstitial", "shown");
}

void KVSDKManager::ShowInsterByOther(int level, BoolCallback cb, const std::string& scene)
{
    if (!InterstitialGate("ShowInsterByOther", cb, true))
        return;
    _SDK->ShowInsterByOther(level, Once<bool>(std::make_shared<bool>(false), "ShowInsterByOther", std::move(cb)), scene);
    Answer("interstitial", "shown");
}

void KVSDKManager::ShowReward(Callback suc, Callback fail) { ShowReward("", std::move(suc), std::move(fail)); }

void KVSDKManager::ShowReward(const std::string& scene, Callback suc, Callback fail)
{
    if (FreeReward() || (_removedAd && SDKConfig::CanFreeGetRewardRemoveAd))
    {
        if (suc)
            suc();
        SDKEvent::RewardClose.Invoke(true);
        Answer("reward", "ok");
        return;
    }
    if (!_SDK)
    {
        Debug::LogSDK("ShowReward fail, " + std::string(NOT_INITIALIZED));
        if (fail)
            fail();
        Answer("reward", "failed");
        return;
    }
    if (RefusedForConsent("ShowReward", "reward"))
    {
        if (fail)
            fail();
        return;
    }
    screens->ShowLoading(LOADING_TIMEOUT);
    StoragerManager& storage = StoragerManager::Instance();
    storage.SetInt(storage.rewardTime, storage.GetInt(storage.rewardTime, 0) + 1);
    StartShowRewardAdTime = Now();
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    Answer("reward", "shown");
    _SDK->ShowReward(
        scene,
        Once<>(answered, "ShowReward",
               std::function<void()>([this, living, suc] {
                   if (!living.expired())
                   {
                       screens->HideLoading();
                       Answer("reward", "ok");
                   }
                   if (suc)
                       suc();
               })),
        Once<>(answered, "ShowReward", std::function<void()>([this, living, fail] {
                   if (!living.expired())
                   {
                       screens->Toast("视频播放失败", FAILED_VIDEO_TOAST);
                       screens->HideLoading();
                       Answer("reward", "failed");
                   }
                   if (fail)
                       fail();
               })));
}

void KVSDKManager::RemoveAD()
{
    _removedAd = true;
    StoragerManager::Instance().SetInt(StoragerManager::Instance().kv_removedad, 1);
    HideBanner();
}

// ---------------------------------------------------------------------------------------------------
// Payments

void KVSDKManager::CallPay(int actionId, GoodsCallback suc, TextCallback fail)
{
    Debug::LogSDK("CallPay.actionId " + std::to_string(actionId));
    const auto refuse = [&](const std::string& reason) {
        Answer("pay", "refused: " + reason);
        if (fail)
            fail(reason);
    };
    if (!_SDK)
    {
        Debug::LogSDK(NOT_INITIALIZED);
        refuse(NOT_INITIALIZED);
        return;
    }
    if (FreePay())
    {
        DataStruct::GoodsData goods;
        goods.actionId = actionId;
        if (suc)
            suc(goods);
        SDKEvent::PaySuc.Invoke(goods);
        Answer("pay", "ok");
        return;
    }
    if (_isPaying)
    {
        Debug::LogSDK("CallPay.IsPaying = True");
        refuse("IsPaying");
        return;
    }
    if (!_SDK->IsOpenPay())
    {
        Debug::LogSDK("CallPay.IsOpenPay = false");
        refuse("IsOpenPay = false");
        return;
    }
    if (SDKConfig::ShowLoadingWhenCallPay)
        screens->ShowLoading(LOADING_TIMEOUT);
    _isPaying = true;
    _awaitingPlatform = true;
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    _SDK->CallPay(
        actionId,
        Once<const DataStruct::GoodsData&>(answered, "CallPay",
                                           GoodsCallback([this, living, suc](const DataStruct::GoodsData& goods) {
                                               if (!living.expired())
                                                   _awaitingPlatform = false;
                                               if (suc)
                                                   suc(goods);
                                               if (living.expired())
                                                   return;
                                               screens->HideLoading();
                                               Answer("pay", "ok");
                                           })),
        Once<const std::string&>(answered, "CallPay", TextCallback([this, living, fail](const std::string& message) {
                                     if (!living.expired())
                                         _isPaying = _awaitingPlatform = false;
                                     if (fail)
                                         fail(message);
                                     if (living.expired())
                                         return;
                                     screens->HideLoading();
                                     Answer("pay", "failed");
                                 })));
}

void KVSDKManager::DeliverySuc(const DataStruct::GoodsData& goods, GoodsCallback suc, TextCallback fail)
{
    if (FreePay())
    {
        if (suc)
            suc(goods);
        SDKEvent::DeliverySuc.Invoke(goods);
        return;
    }
    if (!_SDK)
    {
        if (fail)
            fail(NOT_INITIALIZED);
        return;
    }
    if (SDKConfig::ShowLoadingWhenCallPay)
        screens->ShowLoading(LOADING_TIMEOUT);
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    _SDK->DeliverySuc(goods,
                      Once<const DataStruct::GoodsData&>(
                          answered, "DeliverySuc", GoodsCallback([this, living, suc](const DataStruct::GoodsData& paid) {
                              if (!living.expired())
                                  _isPaying = false;
                              if (suc)
                                  suc(paid);
                              if (living.expired())
                                  return;
                              IArchivesManager::Instance().Flash();
                              screens->HideLoading();
                          })),
                      Once<const std::string&>(answered, "DeliverySuc", TextCallback(fail)));
}

void KVSDKManager::CheckReplenishment(GoodsCallback suc, TextCallback fail)
{
    if (!_SDK)
    {
        if (fail)
            fail(NOT_INITIALIZED);
        return;
    }
    // A check while the platform is still to answer a payment (or another check) would clear the
    // paying flag under it; a paid order whose delivery report failed is what the check is for.
    if (_awaitingPlatform)
    {
        Debug::LogSDK("CheckReplenishment.IsPaying = True");
        if (fail)
            fail("IsPaying");
        return;
    }
    _isPaying = true;
    _awaitingPlatform = true;
    const auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> living = alive;
    _SDK->CheckReplenishment(
        Once<const DataStruct::GoodsData&>(answered, "CheckReplenishment",
                                           GoodsCallback([this, living, suc](const DataStruct::GoodsData& goods) {
                                               if (!living.expired())
                                                   _isPaying = _awaitingPlatform = false;
                                               if (suc)
                                                   suc(goods);
                                           })),
        Once<const std::string&>(answered, "CheckReplenishment",
                                 TextCallback([this, living, fail](const std::string& message) {
                                     if (!living.expired())
                                         _isPaying = _awaitingPlatform = false;
                                     if (fail)
                                         fail(message);
                                 })));
}

void KVSDKManager::ReplenishmentSuc(const DataStruct::GoodsData& goods, Callback suc, TextCallback fail)
{
    if (!_SDK)
    {
        if (fail)
            fail(NOT_INITIALIZED);
        return;
    }
    _SDK->ReplenishmentSuc(goods, std::move(suc), std::move(fail));
}

} // namespace KorvelSDK
