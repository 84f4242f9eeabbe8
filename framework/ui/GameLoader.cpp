/*
 * Starts the framework and passes the engine's update, pause and quit callbacks on to the
 * FrameworkEvent host events. Only the loader that relay points at forwards them, so several
 * loaders do not invoke subscribers twice.
 */
#include "framework/ui/GameLoader.h"

#include "engine/core/SceneObject.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/ui/GI.h"

namespace KorvelFramework
{

bool GameLoader::IsRelaying() const { return relay == this; }

bool GameLoader::ClaimRelay()
{
    // The first loader to ask wins and keeps the role until it is destroyed.
    if (!relay)
        relay = this;
    return relay == this;
}

void GameLoader::OnCreate()
{
    if (!_isInit)
    {
        GI::Init();
        _isInit = true;
    }
    GetSceneObject().SetKeepAcrossScenes(true);
    ClaimRelay();
}

void GameLoader::OnDestroy()
{
    // Only the holder clears the role; destroying another loader leaves forwarding intact.
    if (relay == this)
        relay = nullptr;
}

void GameLoader::OnUpdate()
{
    // Claiming on every callback lets a surviving loader take over.
    if (ClaimRelay() && FrameworkEvent::HostUpdate.SubscriberCount() > 0)
        FrameworkEvent::HostUpdate.Invoke();
}

void GameLoader::OnFixedUpdate()
{
    if (ClaimRelay() && FrameworkEvent::HostFixedUpdate.SubscriberCount() > 0)
        FrameworkEvent::HostFixedUpdate.Invoke();
}

void GameLoader::OnLateUpdate()
{
    if (ClaimRelay() && FrameworkEvent::HostLateUpdate.SubscriberCount() > 0)
        FrameworkEvent::HostLateUpdate.Invoke();
}

void GameLoader::OnApplicationPause(bool paused)
{
    if (ClaimRelay() && FrameworkEvent::HostApplicationPause.SubscriberCount() > 0)
        FrameworkEvent::HostApplicationPause.Invoke(paused);
}

void GameLoader::OnApplicationQuit()
{
    if (ClaimRelay() && FrameworkEvent::HostApplicationQuit.SubscriberCount() > 0)
        FrameworkEvent::HostApplicationQuit.Invoke();
}

} // namespace KorvelFramework
