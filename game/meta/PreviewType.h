#pragma once

#include <cstdint>

namespace game
{

/// How the store page previews the selected product of a tab: a picture, or a live model.
enum class PreviewType : int32_t
{
    Preview_2D = 0,
    Preview_3D = 1,
};

} // namespace game
