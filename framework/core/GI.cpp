#include "framework/core/GI.h"

#include "framework/core/FrameworkConfig.h"
#include "framework/core/SceneManager.h"
#include "framework/core/config/ConfigReader.h"
#include "framework/core/http/HttpManager.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "framework/core/sprite/SpriteManager.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "framework/ui/routine/RoutineManager.h"
#include "framework/ui/screen/CameraManager.h"
#include "framework/ui/timer/TimerManager.h"

namespace KorvelFramework
{
namespace
{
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
    Utility::Debug::LogFM("KVFramework Init Completed");
}

void GI::Init() { EnsureStarted(); }

void GI::Shutdown()
{
    LanguageManager::Shutdown();
    AlertManager::Shutdown();
    DialogManager::Shutdown();
    CameraManager::Shutdown();
    UIEvents::Shutdown();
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
