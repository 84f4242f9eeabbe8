/*
 * Drives start-up as a sequence of continuations: each Start method either skips its stage and
 * calls the next one directly, or hands the platform or manager a callback that does so later. Run
 * can thus return long before the chain has ended, and `phase` tells where it waits. Callbacks
 * test a weak copy of `alive` before touching the chain. The stages depend on the platform
 * component, so it is attached and initialised first, and the login counters are raised only after
 * the archive stage.
 */
#include "sdk/core/StartupChain.h"

#include <nlohmann/json.hpp>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "framework/core/GameLoader.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/WallClock.h"
#include "sdk/core/AdGate.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/IsoTime.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/ServerTime.h"
#include "sdk/core/StoragerManager.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

void StartupChain::Step(const std::string& step, bool ok) { manager.stepDone.Invoke(step, ok); }

void StartupChain::Run()
{
    if (!engine::SceneObject::Find("GameLoader"))
    {
        engine::SceneObject* loader = engine::SceneObject::Create("GameLoader");
        loader->AddComponent<KorvelFramework::GameLoader>();
        ServerTime::Instance().Init();
    }
    Step("GameLoader", true);

    const IsoTime::Clock::time_point now = KorvelFramework::Utility::WallClock::DeviceNow();
    // An empty string means no launch was recorded yet, so the first launch time is written once
    // and later runs leave it alone.
    if (engine::Preferences::GetString(KVSDKManager::FIRST_LAUNCH_KEY).empty())
        engine::Preferences::SetString(KVSDKManager::FIRST_LAUNCH_KEY, IsoTime::Format(now));
    engine::Preferences::SetString(KVSDKManager::LAST_LAUNCH_KEY, IsoTime::Format(now));
    manager.LaunchGameTime = now;
    // Read before anything can show an advertisement, the start-up interstitial included.
    ads.ReadRemovedAd();
    Step("LaunchTimes", true);

    // The scene object itself marks the chain as run. Going past this point again would reset the
    // consent state and the phase and attach a second platform component.
    if (engine::SceneObject::Find("KorvelSDK"))
        return;
    engine::SceneObject* owner = engine::SceneObject::Create("KorvelSDK");
    owner->SetKeepAcrossScenes(true);
    // Nothing of the device's leaves for tracking or advertising before the player has had their say.
    consentPending = true;
    phase = Phase::OnlineData;
    Debug::LogSDK("KVSDKManager.Init version = " + SDKConfig::Version + " GameName:" + SDKConfig::GameName);
    base::Log::SetEnabled(manager.IsLog());
    if (SDKConfig::FreePayInEffect() || SDKConfig::FreeRewardInEffect())
        Debug::LogSDK(std::string("KVSDKManager.Init development switches on:") +
                      (SDKConfig::FreePayInEffect() ? " IsFreePay" : "") +
                      (SDKConfig::FreeRewardInEffect() ? " IsFreeReward" : ""));

    AddPlatformComponent(*owner);
    if (!manager._SDK)
    {
        phase = Phase::Stopped;
        Step("Platform", false);
        return;
    }
    // The component is initialised before anything asks it about online data, privacy, real name
    // or archive.
    manager._SDK->Init();
    IArchivesManager::Instance().Init();
    Step("Platform", true);
    StartOnlineData();
}

void StartupChain::AddPlatformComponent(engine::SceneObject& owner)
{
    // The platform components live in the platform module, which registers them by name.
    const std::string type =
        !platformOverride.empty() ? platformOverride : SDKConfig::AddEditorComponent ? "KVEditor" : "KVAndroid";
    nlohmann::ordered_json none = nlohmann::ordered_json::object();
    base::FieldReader fields(none, type);
    std::unique_ptr<engine::Component> made =
        engine::ComponentRegistry::Has(type) ? engine::ComponentRegistry::Create(type, fields) : nullptr;
    // Gives null both for an unregistered type and for a registered component that is not a
    // KVSDKBase; in the second case `made` still owns the object and destroys it.
    auto* sdk = dynamic_cast<KVSDKBase*>(made.get());
    if (!sdk)
    {
        Debug::LogSDK("KVSDKManager.Init.fail: no platform component " + type + " in this build");
        return;
    }
    // Ownership moves to the scene object, and manager._SDK is only a raw pointer to the
    // component. The release waits until the cast has succeeded.
    made.release();
    owner.AttachComponent(std::unique_ptr<engine::Component>(sdk));
    manager._SDK = sdk;
}

void StartupChain::StartOnlineData()
{
    if (!manager._SDK->IsUseOnlineData())
    {
        Step("OnlineData", true);
        StartPrivacy();
        return;
    }
    std::weak_ptr<bool> living = alive;
    manager._SDK->GetOnLineData(
        [this, living] {
            if (living.expired())
                return;
            Step("OnlineData", true);
            StartPrivacy();
        },
        [this, living](const std::string& message) {
            if (living.expired())
                return;
            // Reported as failed even when the component allows the game to go on without the
            // data, so a false step does not by itself mean that the chain has stopped.
            Step("OnlineData", false);
            if (manager._SDK && manager._SDK->IsEnterGameNoData())
            {
                StartPrivacy();
                return;
            }
            Debug::LogSDK("InitOnlineData.fail " + message);
            // Set before the event is raised, so its subscribers already see the chain as Stopped.
            phase = Phase::Stopped;
            SDKEvent::GetOnlineDataFail.Invoke(message);
        });
}

void StartupChain::StartPrivacy()
{
    if (!manager._SDK || !manager._SDK->IsPrivacy())
    {
        // Where no privacy screen applies, consent counts as given at once. No "Privacy" step is
        // reported on this path, so an observer must not wait for one.
        GiveConsent();
        StartRealName();
        return;
    }
    phase = Phase::Consent;
    std::weak_ptr<bool> living = alive;
    manager.ShowPrivacy([this, living](bool agreed) {
        if (living.expired())
            return;
        // Consent is announced before the step is reported and before the next stage starts, so
        // its handlers run first.
        if (agreed)
            GiveConsent();
        Step("Privacy", agreed);
        if (!agreed)
        {
            // The chain stops here; the screen's answer is final for this run.
            phase = Phase::Stopped;
            if (manager._SDK)
                manager._SDK->QuitGame();
            return;
        }
        StartRealName();
    });
}

void StartupChain::StartRealName()
{
    if (!manager._SDK || !manager._SDK->IsRealName())
    {
        // Skipping the check reports no "RealName" step, and the phase moves straight on to
        // Archive.
        StartArchive();
        return;
    }
    phase = Phase::RealName;
    std::weak_ptr<bool> living = alive;
    // The callback carries no result, so this stage cannot refuse: the chain simply waits until it
    // is called.
    manager.ShowRealName([this, living] {
        if (living.expired())
            return;
        Step("RealName", true);
        StartArchive();
    });
}

void StartupChain::StartArchive()
{
    phase = Phase::Archive;
    if (!manager._SDK || !manager._SDK->IsArchive())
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
        // Status 0 is success. Any other status is reported as a failed step, yet InitEnd still
        // follows.
        Step("Archive", status == 0);
        InitEnd();
    });
}

void StartupChain::InitEnd()
{
    phase = Phase::Done;
    Step("InitComplete", true);
    // Turned on before the event, so its subscribers find IsInitComplete() true. Listeners to the
    // step reported just above still see false, although the phase is already Done.
    initComplete = true;
    SDKEvent::InitComplete.Invoke();
    StoragerManager& storage = StoragerManager::Instance();
    // Counting starts after the archive stage, so it builds on downloaded values rather than being
    // overwritten by them. Subscribers to InitComplete have already run and saw the counters
    // without this start.
    const int times = storage.GetInt(storage.kv_login_times, 0);
    storage.SetInt(storage.kv_login_times, times + 1);
    const std::string stored = storage.GetString(storage.kv_cur_login_date, "");
    const int days = storage.GetInt(storage.kv_login_days, 0);
    const std::string today = IsoTime::LocalDate(manager.Now());
    // Counts distinct login dates, not consecutive ones: with 3 days stored, the first start on a
    // new date makes 4, and a second start that day raises only kv_login_times.
    if (stored != today)
    {
        storage.SetInt(storage.kv_login_days, days + 1);
        storage.SetString(storage.kv_cur_login_date, today);
    }
    // Read again because an archive download may have changed the preferences since Run; the
    // interstitial below must go by the current flag.
    ads.ReadRemovedAd();
    Debug::LogSDK("KVSDKManager.InitEnd.times " + std::to_string(times));
    ads.ShowStartInterstitial();
}

void StartupChain::GiveConsent()
{
    if (!consentPending)
        return;
    // Cleared before the handlers run, so they see consent as settled and a repeated call does not
    // announce it twice.
    consentPending = false;
    manager.consentGiven.Invoke();
}

} // namespace KorvelSDK
