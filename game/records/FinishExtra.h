#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "game/records/PrimitivePart.h"

namespace game
{

/// A decoration of a finish scene that pops in with the customers (a stall, a sign, flower pots).
struct FinishExtra
{
    /// Position relative to the finish scene's origin.
    glm::vec3 position{0.0f};
    /// Euler angles in degrees (z, then x, then y).
    glm::vec3 rotation{0.0f};
    /// The scale it pops back to; every component above 0.
    glm::vec3 scale{1.0f};
    /// Its look; at least one part.
    std::vector<PrimitivePart> parts;

    /// Reads one decoration ({"position", "rotation"?, "scale"?, "parts"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, FinishExtra& out);
};

} // namespace game
