/*
 * Connects gamekit to the engine in two separate steps: one function registers component types
 * under string names in the engine's registry, the other installs the tween and save systems for a
 * given world. Registration takes no world.
 */
#include "gamekit/GamekitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/camera/CameraController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/floating/FloatingTextBehavior.h"
#include "gamekit/floating/FloatingTextController.h"
#include "gamekit/joystick/Joystick.h"
#include "gamekit/save/SaveSystem.h"
#include "gamekit/timer/CountdownTimer.h"
#include "gamekit/tween/TweenSystem.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "gamekit/ui/UIPage.h"
#include "gamekit/upgrades/UpgradesController.h"

namespace gamekit
{

// The registered name is a string of its own, so renaming a class does not change it. A new
// component type needs its own line here to be registered by this function.
void RegisterGamekitComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CurrenciesController>("CurrenciesController");
    ComponentRegistry::Register<UpgradesController>("UpgradesController");
    ComponentRegistry::Register<FloatingTextController>("FloatingTextController");
    ComponentRegistry::Register<FloatingTextBehavior>("FloatingTextBehavior");
    ComponentRegistry::Register<UIController>("UIController");
    ComponentRegistry::Register<UIPage>("UIPage");
    ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
    ComponentRegistry::Register<CountdownTimer>("CountdownTimer");
    ComponentRegistry::Register<Joystick>("Joystick");
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<AudioController>("AudioController");
}

} // namespace gamekit

namespace gamekit
{

// GameSession::Start makes the same TweenSystem::Install call directly for its own world, so a
// change to that call has to be made in both places.
void InstallGamekitSystems(engine::World& world)
{
    TweenSystem::Install(&world);
    SaveSystem::Install(world);
}

} // namespace gamekit
