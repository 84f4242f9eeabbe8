#pragma once

namespace engine
{
class World;
}

namespace gamekit
{

/// Registers the template core's components with engine::ComponentRegistry so that object templates
/// can name them: "CurrenciesController", "UpgradesController", "FloatingTextController",
/// "FloatingTextBehavior", "UIController", "UIPage", "LoadingScreen", "CountdownTimer", "Joystick",
/// "CameraController", "AudioController". Call once at start-up, after the engine's own registrations.
void RegisterGamekitComponents();

/// Adds the template core's per-frame systems (tweens, automatic saving) to a world. Call right after
/// making the world: systems added later from inside another system's frame callback are unsafe.
/// (The page controller, the follow camera and the joystick also install the tween system when they
/// are created, and the save store's Init its own system.)
void InstallGamekitSystems(engine::World& world);

} // namespace gamekit
