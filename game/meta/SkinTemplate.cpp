#include "game/meta/SkinTemplate.h"

namespace game
{

bool SkinTemplate::Read(DataReader& reader, const Json& value, std::string_view field, SkinTemplate& out)
{
    out = SkinTemplate();
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    if (const Json* gradient = reader.Require(value, field, "holeGradient"))
    {
        Gradient::Read(reader, *gradient, DataReader::Field(field, "holeGradient"), out.holeGradient);
    }
    reader.ReadColor(value, field, "rimColor", out.rimColor);
    reader.ReadFloat(value, field, "rimWidth", out.rimWidth, 0.01f, 1.0f);
    reader.ReadColor(value, field, "energyColor", out.energyColor);
    if (DataReader::Has(value, "parts"))
    {
        PrimitivePart::ReadList(reader, value, field, "parts", 0, out.parts);
    }
    return !reader.Failed();
}

} // namespace game
