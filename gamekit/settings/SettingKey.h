#pragma once

namespace gamekit
{

/// The persistent setting flags; the numbers are the game's own keys and never change.
enum class SettingKey : int
{
    Vibration = 0, ///< haptic feedback on
    Volume = 1,    ///< sounds on
    IsChinese = 2, ///< the game's own data shows its Chinese texts instead of the English ones
    Shadows = 3,   ///< props cast the sun's shadows (a shadow map); off draws the cheap blob shadows
};

} // namespace gamekit
