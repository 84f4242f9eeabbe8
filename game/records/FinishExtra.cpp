/*
 * Reads one finish decoration from JSON, using the shared reader to gather failures across its
 * fields.
 */
#include "game/records/FinishExtra.h"

#include "game/records/DataLimits.h"

namespace game
{

bool FinishExtra::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, FinishExtra& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    // Drops whatever an earlier use left in out, so the optional fields start from their defaults.
    out = FinishExtra();
    reader.ReadVec3(value, field, "position", out.position, -DataLimits::MAX_COORDINATE,
                    DataLimits::MAX_COORDINATE);
    reader.ReadOptionalVec3(value, field, "rotation", out.rotation, -DataLimits::MAX_ANGLE, DataLimits::MAX_ANGLE);
    reader.ReadOptionalVec3(value, field, "scale", out.scale, DataLimits::MIN_SIZE, DataLimits::MAX_SIZE);
    PrimitivePart::ReadList(reader, value, field, "parts", 1, out.parts);
    // Also false when the reader had already failed before this call.
    return !reader.Failed();
}

} // namespace game
