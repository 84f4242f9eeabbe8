#pragma once

namespace gamekit
{

/// Registers the template core's components with engine::ComponentRegistry so that object templates
/// can name them: "CurrenciesController", "UpgradesController", "FloatingTextController",
/// "FloatingTextBehavior", "UIController", "UIPage", "LoadingScreen", "CountdownTimer", "Joystick",
/// "CameraController", "AudioController". Call once at start-up, after the engine's own registrations.
void RegisterGamekitComponents();

} // namespace gamekit
