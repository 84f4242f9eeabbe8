#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "engine/core/Gradient.h"
#include "game/records/PrimitivePart.h"

namespace game
{

/// What the hole wears: the ramp that colours its inner wall, its rim and energy bar, and optional
/// decorations. The skin scales with the hole, so its sizes are in hole radii (1 = the rim).
struct SkinTemplate
{
    /// Height of the wall texture baked from the ramp (1 pixel wide).
    static constexpr int WALL_TEXTURE_HEIGHT = 100;
    /// The most keys a ramp may have.
    static constexpr std::size_t MAX_GRADIENT_KEYS = 8;

    /// Colours the inner wall by depth: time 1 is the top row of the wall texture, drawn at the ground,
    /// and time 0 the bottom row, drawn at the wall's lowest edge.
    engine::Gradient holeGradient;
    /// Colour and width of the rim ring drawn round the opening; the width is a fraction of the radius.
    glm::vec4 rimColor{1.0f};
    float rimWidth = 0.1f;
    /// Colour of the energy bar that fills as the hole earns its next growth.
    glm::vec4 energyColor{1.0f};
    /// Decorations in the skin's frame (hole radius 1), possibly none.
    std::vector<PrimitivePart> parts;

    /// The wall texture's column: row i, counted from the bottom, is the ramp at i / (height − 1) in
    /// 8-bit RGBA.
    std::vector<std::array<uint8_t, 4>> BakeWallColumn(int height = WALL_TEXTURE_HEIGHT) const;

    /// Reads a skin object ({"holeGradient", "rimColor", "rimWidth", "energyColor", "parts"?}); the ramp
    /// is written as 1 to MAX_GRADIENT_KEYS keys [{"time", "color"}] with times 0..1 in order.
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, SkinTemplate& out);
};

} // namespace game
