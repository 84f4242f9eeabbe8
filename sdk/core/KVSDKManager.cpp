#include "sdk/core/KVSDKManager.h"

#include <nlohmann/json.hpp>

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
        if (const base::Result<int> code = DataStruct::RootData::CodeOf(answer))
            reason = "code " + std::to_string(*code.value);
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
