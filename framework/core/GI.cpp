#include "framework/core/GI.h"

#include "framework/core/FrameworkConfig.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/GameLoader.h"
#include "framework/core/SceneManager.h"
#include "framework/core/config/ConfigReader.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "framework/core/sprite/SpriteManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/Random.h"
#include "framework/core/utility/WallClock.h"
#include "framework/ui/UIEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/assets/AssetsManager.h"
#include "framework/ui/audio/AudioManager.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "framework/ui/routine/RoutineManager.h"
#include "framework/ui/screen/CameraManager.h"
#include "framework/ui/timer/TimerManager.h"

namespace KorvelFramework
{
namespace
{
// True from the beginning of EnsureStarted, not its end, until the last step of Shutdown. It
// therefore already reads true while services are still being created.
bool gStarted = false;
} // namespace

void GI::EnsureStarted()
{
    if (gStarted)
        return;
    // Set first: a service constructor that reaches back into the registry must not start it again.
    gStarted = true;
    Utility::Debug::LogFM("KVFramework Init Start Version: " + FrameworkConfig::Version);
    // The order in which the services come to life (and log) is fixed.
    RoutineManager::Instance();
    TimerManager::Instance();
    // The namespace is spelled out because a plain SceneManager inside GI's methods names the
    // accessor GI::SceneManager, not the class.
    KorvelFramework::SceneManager::Instance();
    HttpManager::Instance();
    // The framework camera must exist before the canvases that draw with it.
    if (FrameworkConfig::UseFMCamera)
        CameraManager::Instance();
    DialogManager::Instance();
    AlertManager::Instance();
    LanguageManager::Instance();
    ObjectPoolManager::Instance();
    SpriteManager::Instance();
    ConfigReader::Instance();
    AssetsManager::Instance();
    Utility::Debug::LogFM("KVFramework Init Completed");
}

// May be called again: a call made without a current world adds no audio manager, and a later call
// with one still can.
void GI::Init()
{
    EnsureStarted();
    // One music and effect manager per world: a second loader (or a second call) makes no second one.
    if (!AudioManager::Instance() && engine::World::Current())
        engine::SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
}

void GI::Shutdown()
{
    // The reverse of the start-up order: a service may use the ones created before it.
    AssetsManager::Shutdown();
    ConfigReader::Shutdown();
    SpriteManager::Shutdown();
    ObjectPoolManager::Shutdown();
    LanguageManager::Shutdown();
    AlertManager::Shutdown();
    DialogManager::Shutdown();
    CameraManager::Shutdown();
    UIEvents::Shutdown();
    HttpManager::Shutdown();
    KorvelFramework::SceneManager::Shutdown();
    TimerManager::Shutdown();
    RoutineManager::Shutdown();
    FrameworkEvent::HostUpdate.Clear();
    FrameworkEvent::HostFixedUpdate.Clear();
    FrameworkEvent::HostLateUpdate.Clear();
    FrameworkEvent::HostApplicationPause.Clear();
    FrameworkEvent::HostApplicationQuit.Clear();
    GameLoader::Shutdown();
    Utility::Random::Shutdown();
    Utility::WallClock::Shutdown();
    // Last: the settings a session changed (the game, the deployment file) are the session's too.
    FrameworkConfig::Reset();
    gStarted = false;
}

// Null until Init has run with a current world, since start-up alone makes no audio manager;
// callers must check.
AudioManager* GI::Audio()
{
    EnsureStarted();
    return AudioManager::Instance();
}

AudioManager* GI::AudioMgr() { return Audio(); }

AssetsManager& GI::Assets()
{
    EnsureStarted();
    return AssetsManager::Instance();
}

engine::Camera* GI::Camera()
{
    EnsureStarted();
    return CameraManager::Instance().FMCamera();
}

AlertManager& GI::Alert()
{
    EnsureStarted();
    return AlertManager::Instance();
}

AlertManager& GI::AlertMgr() { return Alert(); }

DialogManager& GI::DialogMgr()
{
    EnsureStarted();
    return DialogManager::Instance();
}

LanguageManager& GI::Language()
{
    EnsureStarted();
    return LanguageManager::Instance();
}

// Only reads the flag, so unlike the accessors it never triggers start-up.
bool GI::IsStarted() { return gStarted; }

RoutineManager& GI::GRoutine()
{
    EnsureStarted();
    return RoutineManager::Instance();
}

TimerManager& GI::Timer()
{
    EnsureStarted();
    return TimerManager::Instance();
}

KorvelFramework::SceneManager& GI::SceneManager()
{
    EnsureStarted();
    return KorvelFramework::SceneManager::Instance();
}

HttpManager& GI::Http()
{
    EnsureStarted();
    return HttpManager::Instance();
}

IObjectPoolManager& GI::PoolMgr()
{
    EnsureStarted();
    return ObjectPoolManager::Instance();
}

ISpriteManager& GI::Sprite()
{
    EnsureStarted();
    return SpriteManager::Instance();
}

ConfigReader& GI::Config()
{
    EnsureStarted();
    return ConfigReader::Instance();
}

} // namespace KorvelFramework
