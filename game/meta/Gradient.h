#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/flow/DataReader.h"

namespace game
{

/// A colour ramp over 0..1 given by key colours, blended linearly between keys and held flat before the
/// first and after the last. A hole skin's ramp colours the hole's inner wall by depth through a texture
/// 1 pixel wide and TEXTURE_HEIGHT high.
struct Gradient
{
    /// One key colour at a point of the ramp.
    struct Key
    {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };

    /// Height of the wall texture baked from a skin's ramp.
    static constexpr int TEXTURE_HEIGHT = 100;
    /// The most keys a ramp may have.
    static constexpr std::size_t MAX_KEYS = 8;

    /// 1 to MAX_KEYS keys with times in 0..1, never decreasing.
    std::vector<Key> keys;

    /// The colour at `time` (clamped to 0..1).
    glm::vec4 Evaluate(float time) const;

    /// The texture column: row i, counted from the bottom, is the colour at i / (height − 1) in 8-bit RGBA.
    std::vector<std::array<uint8_t, 4>> BakeColumn(int height = TEXTURE_HEIGHT) const;

    /// Reads a ramp written as [{"time", "color"}, ...].
    static bool Read(DataReader& reader, const Json& value, std::string_view field, Gradient& out);
};

} // namespace game
