/*
 * Reads a prop's body settings, colliders and look, and derives its size from the colliders alone.
 * The hole radius a prop needs comes from the merged collider box, so changing a collider can
 * change which holes take the prop, while changing a visible part cannot.
 */
#include "game/records/PropTemplate.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "game/records/DataLimits.h"

namespace game
{

engine::Bounds PropTemplate::ColliderBounds() const
{
    assert(!colliders.empty());
    // Inside-out start values let the first collider's box replace both ends.
    glm::vec3 min(std::numeric_limits<float>::max());
    glm::vec3 max(std::numeric_limits<float>::lowest());
    for (const PropCollider& collider : colliders)
    {
        const engine::Bounds bounds = collider.LocalBounds();
        min = glm::min(min, bounds.Min());
        max = glm::max(max, bounds.Max());
    }
    return engine::Bounds::FromMinMax(min, max);
}

float PropTemplate::RequiredHoleRadius() const
{
    const glm::vec3 extent = ColliderBounds().Size();
    // A footprint of 3 by 4 has a diagonal of 5 and needs radius 2.5. At height 12 the quarter
    // height of 3 wins; at height 8 it is 2 and the footprint decides.
    const float footprint = 0.5f * std::sqrt(extent.x * extent.x + extent.z * extent.z);
    return std::max(footprint, 0.25f * extent.y);
}

bool PropTemplate::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, PropTemplate& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    out = PropTemplate();
    reader.ReadFloat(value, field, "mass", out.mass, DataLimits::MIN_SIZE, 100000.0f);
    reader.ReadFloat(value, field, "drag", out.drag, 0.0f, 100.0f);
    reader.ReadFloat(value, field, "angularDrag", out.angularDrag, 0.0f, 100.0f);
    const base::Json* colliders = reader.ReadArray(value, field, "colliders", 1);
    if (colliders == nullptr)
    {
        return false;
    }
    const std::string collidersField = base::FieldReader::Field(field, "colliders");
    for (std::size_t i = 0; i < colliders->size(); ++i)
    {
        PropCollider collider;
        if (!PropCollider::Read(reader, (*colliders)[i], base::FieldReader::Element(collidersField, i), collider))
        {
            return false;
        }
        out.colliders.push_back(std::move(collider));
    }
    // The result can be dropped because a failure stays in the reader and is returned below.
    PrimitivePart::ReadList(reader, value, field, "parts", 1, out.parts);
    return !reader.Failed();
}

} // namespace game
