#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "base/FieldReader.h"

namespace game
{

/// Where one prop of a level stands: which catalogue prop, where its pivot is and how it is turned.
struct PropPlacement
{
    /// Index into the level database's prop catalogue.
    int32_t propId = 0;
    /// World position of the prop's pivot.
    glm::vec3 position{0.0f};
    /// Euler angles in degrees (z, then x, then y).
    glm::vec3 rotation{0.0f};

    PropPlacement() = default;
    /// A placement of catalogue prop `propId` at `position`, turned by `rotation`.
    PropPlacement(int32_t propId, const glm::vec3& position, const glm::vec3& rotation)
        : propId(propId), position(position), rotation(rotation)
    {
    }

    /// Reads one placement ({"propId", "position", "rotation"?}); `propCount` is the catalogue's size, and a
    /// propId outside it is refused.
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, int32_t propCount,
                     PropPlacement& out);
};

} // namespace game
