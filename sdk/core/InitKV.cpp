#include "sdk/core/InitKV.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"

namespace KorvelSDK
{

void InitKV::OnCreate()
{
    GetSceneObject().SetKeepAcrossScenes(true);
    KV::Init();
}

void InitKV::OnUpdate() { KVSDKManager::Instance().Update(engine::Time::GameTime()); }

} // namespace KorvelSDK
