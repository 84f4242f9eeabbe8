#pragma once

namespace gamekit
{

/// The game template's facade for the end of a session: every controller's process-wide state (pages
/// and their events, the loading screen, floating texts, pools, ads, upgrades, the wallet, the save
/// store, settings, sounds, haptics, the joystick) is destroyed in one fixed order, users before what
/// they use, and made afresh on its next use. The session owner calls this after the game's and before
/// the SDK's shutdown; the tests call it in TearDown.
struct GamekitServices
{
    static void Shutdown();
};

} // namespace gamekit
