#include "sdk/online/OnlineServices.h"

#include "sdk/online/ArchivesManager.h"
#include "sdk/online/DataAnalytics.h"

namespace KorvelSDK
{

void InstallOnlineServices() { ArchivesManager::Install(); }

void ShutdownOnlineServices()
{
    DataAnalytics::Shutdown();
}

} // namespace KorvelSDK
