/*
 * Turns JSON descriptions of primitives into part records and names shapes for data files. The
 * list reader hands each array element, with its indexed field path, to the single-part reader and
 * stops at the first failure. Both share one reader, whose failed state decides the result.
 */
#include "game/records/PrimitivePart.h"

#include "game/records/DataLimits.h"

namespace game
{

std::string_view PrimitivePart::ShapeName(PrimitiveShape shape)
{
    switch (shape)
    {
    case PrimitiveShape::Box:
        return "box";
    case PrimitiveShape::Sphere:
        return "sphere";
    case PrimitiveShape::Cylinder:
        return "cylinder";
    case PrimitiveShape::Cone:
        return "cone";
    case PrimitiveShape::Capsule:
        return "capsule";
    }
    return "box";
}

bool PrimitivePart::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, PrimitivePart& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    int shape = 0;
    // The matched name's index is cast straight to the enum, so this list must keep the order of
    // PrimitiveShape: "cone" is entry 3, as is Cone.
    reader.ReadEnum(value, field, "shape", {"box", "sphere", "cylinder", "cone", "capsule"}, shape);
    out.shape = static_cast<PrimitiveShape>(shape);
    out.position = glm::vec3(0.0f);
    out.rotation = glm::vec3(0.0f);
    out.scale = glm::vec3(1.0f);
    reader.ReadOptionalVec3(value, field, "position", out.position, -DataLimits::MAX_COORDINATE, DataLimits::MAX_COORDINATE);
    reader.ReadOptionalVec3(value, field, "rotation", out.rotation, -DataLimits::MAX_ANGLE, DataLimits::MAX_ANGLE);
    reader.ReadOptionalVec3(value, field, "scale", out.scale, DataLimits::MIN_SIZE, DataLimits::MAX_SIZE);
    reader.ReadColor(value, field, "color", out.color);
    // Failure is judged once here for all the reads above, so their own results can be ignored.
    return !reader.Failed();
}

bool PrimitivePart::ReadList(base::FieldReader& reader, const base::Json& object, std::string_view path, std::string_view key,
                             std::size_t minCount, std::vector<PrimitivePart>& out)
{
    // After a failure the list holds just the parts read before the bad element.
    out.clear();
    const base::Json* list = reader.ReadArray(object, path, key, minCount);
    if (list == nullptr)
    {
        return false;
    }
    const std::string field = base::FieldReader::Field(path, key);
    out.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        PrimitivePart part;
        if (!Read(reader, (*list)[i], base::FieldReader::Element(field, i), part))
        {
            return false;
        }
        out.push_back(part);
    }
    return true;
}

} // namespace game
