/*
 * Reads one placement of a level and checks its catalogue index against the number of props, so an
 * accepted index can be used for lookup in that catalogue.
 */
#include "game/records/PropPlacement.h"

#include <string>

#include "game/records/DataLimits.h"

namespace game
{

bool PropPlacement::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, int32_t propCount,
                         PropPlacement& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    out = PropPlacement();
    // With 10 props, ids 0 to 9 pass and 10 is refused; an empty catalogue refuses every id.
    if (reader.ReadInt(value, field, "propId", out.propId) && (out.propId < 0 || out.propId >= propCount))
    {
        return reader.Fail(base::FieldReader::Field(field, "propId"),
                           "unknown prop id " + std::to_string(out.propId) + " (the catalogue holds " +
                               std::to_string(propCount) + " props)");
    }
    reader.ReadVec3(value, field, "position", out.position, -DataLimits::MAX_COORDINATE,
                    DataLimits::MAX_COORDINATE);
    // An absent rotation keeps the zero set by the reset above.
    reader.ReadOptionalVec3(value, field, "rotation", out.rotation, -DataLimits::MAX_ANGLE, DataLimits::MAX_ANGLE);
    return !reader.Failed();
}

} // namespace game
