#pragma once

#include <string_view>

#include "game/meta/BaseUpgradeStage.h"

namespace game
{

/// One stage of the hole-size upgrade: how wide the hole is, how fast it may go and how far the camera
/// pulls back.
struct HoleSizeUpgradeStage : BaseUpgradeStage
{
    /// Hole radius in world units, above 0.
    float holeRadius = 1.0f;
    /// Top speed in world units per second, above 0; the hole accelerates at 5 × this.
    float maxSpeed = 1.0f;
    /// The follow camera's offset multiplier, above 0.
    float cameraOffsetMultiplier = 1.0f;

    /// Reads a stage object ({"price", "currencyType", "holeRadius", "maxSpeed", "cameraOffsetMultiplier"?}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, HoleSizeUpgradeStage& out);
};

} // namespace game
