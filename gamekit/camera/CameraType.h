#pragma once

namespace gamekit
{

/// The follow camera's modes; the numbers are the game's own and never change.
enum class CameraType : int
{
    Menu = 0,
    Gameplay = 1,
    Finish = 2,
};

/// Number of camera modes.
inline constexpr int CAMERA_TYPE_COUNT = 3;

} // namespace gamekit
