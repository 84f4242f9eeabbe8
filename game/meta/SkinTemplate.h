#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/flow/DataReader.h"
#include "game/flow/PrimitivePart.h"
#include "game/meta/Gradient.h"

namespace game
{

/// What the hole wears: the ramp that colours its inner wall, its rim and energy bar, and optional
/// decorations. The skin scales with the hole, so its sizes are in hole radii (1 = the rim).
struct SkinTemplate
{
    /// Colours the inner wall from the ground (time 0) down to its bottom (time 1).
    Gradient holeGradient;
    /// Colour and width of the rim ring drawn round the opening; the width is a fraction of the radius.
    glm::vec4 rimColor{1.0f};
    float rimWidth = 0.1f;
    /// Colour of the energy bar that fills as the hole earns its next growth.
    glm::vec4 energyColor{1.0f};
    /// Decorations in the skin's frame (hole radius 1), possibly none.
    std::vector<PrimitivePart> parts;

    /// Reads a skin object ({"holeGradient", "rimColor", "rimWidth", "energyColor", "parts"?}).
    static bool Read(DataReader& reader, const Json& value, std::string_view field, SkinTemplate& out);
};

} // namespace game
