/*
 * Sets up the online services at registration and destroys them at the end of the session.
 */
#include "sdk/online/OnlineServices.h"

#include "sdk/online/ArchivesManager.h"
#include "sdk/online/CDKeyManager.h"
#include "sdk/online/DataAnalytics.h"
#include "sdk/online/FerncrestBI.h"
#include "sdk/online/GravityEngine.h"
#include "sdk/online/RankManager.h"
#include "sdk/online/SubscribeManager.h"

namespace KorvelSDK
{

void InstallOnlineServices()
{
    ArchivesManager::Install();
    // Creates the tracker, which reloads its kept events at once but tracks the install only after
    // InitComplete.
    FerncrestBI::Instance().InitOnSdkStart();
}

void ShutdownOnlineServices()
{
    DataAnalytics::Shutdown();
    FerncrestBI::Shutdown();
    GravityEngine::Shutdown();
    RankManager::Shutdown();
    CDKeyManager::Shutdown();
    SubscribeManager::Shutdown();
}

} // namespace KorvelSDK
