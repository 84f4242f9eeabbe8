/*
 * Parses a hole-size stage: the shared price part first, then its own ranged numbers.
 */
#include "game/meta/HoleSizeUpgradeStage.h"

namespace game
{

bool HoleSizeUpgradeStage::Read(base::FieldReader& reader, const base::Json& value, std::string_view field,
                                HoleSizeUpgradeStage& out)
{
    // Clears values left from an earlier read, so an absent cameraOffsetMultiplier gives 1 and not
    // the previous stage's value.
    out = HoleSizeUpgradeStage();
    if (!ReadBase(reader, value, field, out))
    {
        return false;
    }
    reader.ReadFloat(value, field, "holeRadius", out.holeRadius, 0.01f, 100.0f);
    reader.ReadFloat(value, field, "maxSpeed", out.maxSpeed, 0.01f, 1000.0f);
    if (base::FieldReader::Has(value, "cameraOffsetMultiplier"))
    {
        reader.ReadFloat(value, field, "cameraOffsetMultiplier", out.cameraOffsetMultiplier, 0.01f, 100.0f);
    }
    return !reader.Failed();
}

} // namespace game
