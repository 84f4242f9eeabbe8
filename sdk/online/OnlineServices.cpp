#include "sdk/online/OnlineServices.h"

#include "sdk/online/ArchivesManager.h"

namespace KorvelSDK
{

void InstallOnlineServices() { ArchivesManager::Install(); }

} // namespace KorvelSDK
