#include "sdk/core/InitKV.h"

#include "base/FieldReader.h"
#include "engine/core/Preferences.h"
#include "framework/core/FrameworkConfig.h"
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

void InitKV::OnDestroy()
{
    initComplete.Reset();
}

void InitKV::Init()
{
    SDKConfig::GameName = "Sinkhaven";
    KVKSConfig::GameVersion = 1;
    SDKConfig::EnableInterAd = true;
    if (referenceResolution)
        KorvelFramework::FrameworkConfig::ReferenceResolution = *referenceResolution;
    KV::Init();
}

void InitKV::ReadFields(InitKV& init, base::FieldReader& fields)
{
    const glm::vec2 none(0.0f);
    const glm::vec2 resolution = fields.Vec2("referenceResolution", none);
    if (resolution.x > 0.0f && resolution.y > 0.0f)
        init.referenceResolution = resolution;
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
