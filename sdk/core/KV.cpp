#include "sdk/core/KV.h"

#include "sdk/core/IArchivesManager.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/ServerTime.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/AndroidConfig.h"
#include "sdk/core/config/FerncrestBIConfig.h"
#include "sdk/core/config/KVAliPayConfig.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/config/KVHuaWeiConfig.h"
#include "sdk/core/config/KVKSConfig.h"
#include "sdk/core/config/KVQQConfig.h"
#include "sdk/core/config/KViOSConfig.h"
#include "sdk/core/config/PurchasingConfig.h"
#include "sdk/core/config/TouTiaoConfig.h"
#include "sdk/core/config/WeChatConfig.h"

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
    // Last: the settings a session changed (the game, the deployment file) are the session's too.
    SDKConfig::Reset();
    AndroidConfig::Reset();
    KVEditorConfig::Reset();
    KViOSConfig::Reset();
    WeChatConfig::Reset();
    TouTiaoConfig::Reset();
    KVQQConfig::Reset();
    KVKSConfig::Reset();
    KVHuaWeiConfig::Reset();
    KVAliPayConfig::Reset();
    PurchasingConfig::Reset();
    FerncrestBIConfig::Reset();
}

KVSDKManager& KV::API() { return KVSDKManager::Instance(); }
KVSDKBase* KV::SDK() { return KVSDKManager::Instance()._SDK.Get(); }
KVFileBase* KV::File() { return KVSDKManager::Instance().GetFile(); }
StoragerManager& KV::Storager() { return StoragerManager::Instance(); }
IArchivesManager& KV::Archives() { return IArchivesManager::Instance(); }

} // namespace KorvelSDK
