/*
 * Gives the game static access to the SDK's services and fixes the order in which they start and
 * end.
 */
#include "sdk/core/KV.h"

#include "sdk/core/IArchivesManager.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/ServerTime.h"
#include "sdk/core/StoragerManager.h"

namespace KorvelSDK
{

void KV::Init()
{
    // Storage and archive are created before the manager's Init(), so that whatever it starts
    // finds both in place.
    StoragerManager::Instance();
    IArchivesManager::Instance();
    KVSDKManager::Instance().Init();
}

void KV::Shutdown()
{
    KVSDKManager::Shutdown();
    IArchivesManager::Shutdown();
    StoragerManager::Shutdown();
    ServerTime::Shutdown();
    SDKEvent::Clear();
}

KVSDKManager& KV::API() { return KVSDKManager::Instance(); }
KVSDKBase* KV::SDK() { return KVSDKManager::Instance()._SDK.Get(); }
KVFileBase* KV::File() { return KVSDKManager::Instance().GetFile(); }
StoragerManager& KV::Storager() { return StoragerManager::Instance(); }
IArchivesManager& KV::Archives() { return IArchivesManager::Instance(); }

} // namespace KorvelSDK
