/*
 * Ties the SDK's start to a scene object: creation subscribes to InitComplete, fills in the static
 * configuration and then starts KV.
 */
#include "sdk/core/InitKV.h"

#include "engine/core/Preferences.h"
#include "framework/core/utility/Debug.h"
#include "sdk/core/KV.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/config/KVKSConfig.h"

namespace KorvelSDK
{
namespace
{
// Has to equal the key under which KVSDKBase stores the switch.
constexpr const char* VIBRATE_KEY = "kv_SwitchVibrateKey";
}

void InitKV::OnCreate()
{
    // Subscribed before Init(), so a completion raised from within it is not missed.
    initComplete = engine::Subscription(SDKEvent::InitComplete, [this] { OnInitComplete(); });
    Init();
}

void InitKV::OnDestroy() { initComplete.Reset(); }

void InitKV::Init()
{
    SDKConfig::GameName = "Sinkhaven";
    KVKSConfig::GameVersion = 1;
    SDKConfig::EnableInterAd = true;
    KV::Init();
}

void InitKV::OnInitComplete()
{
    // KVSDKBase::SetIsOpenVibrate stores the key itself, so later starts skip the call and keep
    // the stored value.
    KorvelFramework::Utility::Debug::LogSDK("KV初始化完成：：");
    // Vibration comes on with every start, except for a player who switched it off.
    if (KVSDKBase* sdk = KV::SDK(); sdk && !engine::Preferences::HasKey(VIBRATE_KEY))
        sdk->SetIsOpenVibrate(true);
}

} // namespace KorvelSDK
