/*
 * Reads one finish customer from JSON by resetting the output, reading its fields within limits
 * and answering from the shared reader's failure state.
 */
#include "game/records/FinishCustomer.h"

#include "game/records/DataLimits.h"

namespace game
{

bool FinishCustomer::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, FinishCustomer& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    out = FinishCustomer();
    const float coordinate = DataLimits::MAX_COORDINATE;
    reader.ReadVec3(value, field, "position", out.position, -coordinate, coordinate);
    reader.ReadOptionalVec3(value, field, "rotation", out.rotation, -DataLimits::MAX_ANGLE, DataLimits::MAX_ANGLE);
    PrimitivePart::ReadList(reader, value, field, "parts", 1, out.parts);
    reader.ReadVec3(value, field, "cartCenter", out.cartCenter, -coordinate, coordinate);
    // The lower limit is 2 × 0.9 = 1.8 per edge: with the margin kept on both sides, the landing
    // range shrinks at worst to a single point and never turns negative.
    reader.ReadVec3(value, field, "cartSize", out.cartSize, 2.0f * CART_MARGIN, DataLimits::MAX_SIZE);
    reader.ReadVec3(value, field, "fillBarOffset", out.fillBarOffset, -coordinate, coordinate);
    return !reader.Failed();
}

} // namespace game
