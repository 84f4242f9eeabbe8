#pragma once

#include <memory>
#include <string>

namespace engine
{
class SceneObject;
}

namespace KorvelSDK
{

class AdGate;
class KVSDKManager;

/// The SDK's start-up chain, run once per run by KVSDKManager::Init: the framework's loader and the
/// server clock, the launch times, the platform component, online data, privacy consent, the real-name
/// check, the archive download, then InitComplete with the login counters and the start-up
/// interstitial. Each step reports through the manager's stepDone; answers that arrive after the
/// manager is gone are dropped.
class StartupChain
{
public:
    /// Where the chain stands. NotStarted until it runs (a platform component put in place by
    /// KVSDKManager::SetSDK runs without a chain); Stopped when it ended without InitComplete (no
    /// platform component, online data required but missing, consent refused).
    enum class Phase
    {
        NotStarted,
        OnlineData,
        Consent,
        RealName,
        Archive,
        Done,
        Stopped,
    };

    /// The chain of `manager`, which reads the removed-ads flag into `ads` and runs its start-up
    /// interstitial at the end.
    StartupChain(KVSDKManager& manager, AdGate& ads) : manager(manager), ads(ads) {}
    StartupChain(const StartupChain&) = delete;
    StartupChain& operator=(const StartupChain&) = delete;

    /// Runs the chain; a second call only renews the launch times.
    void Run();
    /// Makes the chain add the registered component `type` instead of its own choice; empty restores it.
    void SetPlatformComponent(std::string type) { platformOverride = std::move(type); }

    Phase GetPhase() const { return phase; }
    bool IsInitComplete() const { return initComplete; }
    /// True from the start of the chain until the player has accepted the privacy policy.
    bool IsConsentPending() const { return consentPending; }

private:
    void Step(const std::string& step, bool ok);
    void AddPlatformComponent(engine::SceneObject& owner);
    void StartOnlineData();
    void StartPrivacy();
    void StartRealName();
    void StartArchive();
    void InitEnd();
    void GiveConsent();

    KVSDKManager& manager;
    AdGate& ads;
    bool initComplete = false;
    Phase phase = Phase::NotStarted;
    bool consentPending = false;
    std::string platformOverride;
    /// Pending answers hold this weakly and are dropped once the chain (with its manager) is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace KorvelSDK
