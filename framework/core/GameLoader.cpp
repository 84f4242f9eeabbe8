/*
 * Lets one loader at a time pass the host's callbacks on to FrameworkEvent, with the start-up flag
 * and the relay reference shared by all loaders. Each relaying callback calls ClaimRelay first, so
 * once the relaying loader is gone, another live loader takes over at its next callback.
 */
#include "framework/core/GameLoader.h"

#include "engine/core/SceneObject.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/GI.h"

namespace KorvelFramework
{

bool GameLoader::IsRelaying() const { return relay.Get() == this; }

bool GameLoader::ClaimRelay()
{
    // A loader that was destroyed (or whose world went away) no longer holds the relay.
    if (!relay.IsAlive())
        relay = this;
    return relay.Get() == this;
}

void GameLoader::OnCreate()
{
    if (!_isInit)
    {
        // The flag is set only after Init returns, so if Init throws, a later loader tries again.
        GI::Init();
        _isInit = true;
    }
    GetSceneObject().SetKeepAcrossScenes(true);
    ClaimRelay();
}

void GameLoader::OnDestroy()
{
    // A spare loader's destruction must not take the relay from the one holding it.
    if (relay.Get() == this)
        relay.Reset();
}

void GameLoader::OnUpdate()
{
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

void GameLoader::Shutdown()
{
    // Loaders that still exist can claim the relay again at their next callback.
    _isInit = false;
    relay.Reset();
}

} // namespace KorvelFramework
