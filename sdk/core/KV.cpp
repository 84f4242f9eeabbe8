#include "sdk/core/KV.h"

#include "engine/core/Log.h"
#include "sdk/core/KVDesktopSimulation.h"
#include "sdk/core/KVSDKManager.h"

namespace KorvelSDK
{

void KV::Init()
{
    KVSDKManager& manager = KVSDKManager::Instance();
    if (manager._SDK)
        return;
    manager._SDK = std::make_unique<KVDesktopSimulation>();
    engine::Log::Info("KVSDK.KV.Init.suc");
}

KVSDKBase* KV::SDK() { return KVSDKManager::Instance()._SDK.get(); }

void KV::Shutdown() { KVSDKManager::Shutdown(); }

} // namespace KorvelSDK
