#include "sdk/core/KVSDKManager.h"

#include "engine/core/Log.h"
#include "sdk/core/KVDesktopSimulation.h"

namespace KorvelSDK
{

KVSDKManager& KVSDKManager::Instance()
{
    if (!instance)
        instance.reset(new KVSDKManager());
    return *instance;
}

void KVSDKManager::Shutdown() { instance.reset(); }

void KVSDKManager::ShowBanner(const std::array<float, 4>& rect)
{
    requestMade.Invoke("banner");
    if (!_SDK)
    {
        engine::Log::Warning("KVSDK.KVSDKManager.ShowBanner.fail: the SDK has not started");
        return;
    }
    _SDK->ShowBanner(rect[0], rect[1], rect[2], rect[3]);
}

void KVSDKManager::ShowInsterByOther(int level, std::function<void(bool)> complate, const std::string& scene)
{
    requestMade.Invoke("interstitial");
    if (!_SDK)
    {
        engine::Log::Warning("KVSDK.KVSDKManager.ShowInsterByOther.fail: the SDK has not started");
        return;
    }
    _SDK->ShowInterstitial(level, std::move(complate), scene);
}

void KVSDKManager::ShowReward(std::function<void()> suc, std::function<void()> fail)
{
    requestMade.Invoke("reward");
    if (!_SDK)
    {
        engine::Log::Warning("KVSDK.KVSDKManager.ShowReward.fail: the SDK has not started");
        if (fail)
            fail();
        return;
    }
    // The platform may answer twice or late; the game is told once.
    auto answered = std::make_shared<bool>(false);
    _SDK->ShowReward(
        [answered, suc = std::move(suc)] {
            if (*answered)
                return;
            *answered = true;
            if (suc)
                suc();
        },
        [answered, fail = std::move(fail)] {
            if (*answered)
                return;
            *answered = true;
            if (fail)
                fail();
        });
}

void KVSDKManager::Update(double gameTime)
{
    if (auto* simulation = dynamic_cast<KVDesktopSimulation*>(_SDK.get()))
        simulation->Update(gameTime);
}

} // namespace KorvelSDK
