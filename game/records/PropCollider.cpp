/*
 * Reads a prop's collider from JSON and works out the axis-aligned box around it. The shape is
 * read first because it decides which other members are read and which of them the box is computed
 * from. The convex case joins the two halves: once its points are stored, reading calls the bounds
 * calculation to check their spread.
 */
#include "game/records/PropCollider.h"

#include <cassert>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "game/records/DataLimits.h"

namespace game
{

engine::Bounds PropCollider::LocalBounds() const
{
    // The box starts inside out so that the first point replaces both ends. The upper end needs
    // lowest(), since min() of a float is the smallest positive value and would break all-negative
    // coordinates.
    glm::vec3 min(std::numeric_limits<float>::max());
    glm::vec3 max(std::numeric_limits<float>::lowest());
    const glm::mat3 turn = glm::mat3_cast(engine::Transform::EulerToQuat(rotation));
    switch (shape)
    {
    case ColliderShape::Box:
    {
        const glm::vec3 half = size * 0.5f;
        for (int corner = 0; corner < 8; ++corner)
        {
            // Each bit of the counter picks the sign on one axis: corner 5 is binary 101 and gives
            // +x, -y, +z. All eight are needed because after turning any corner may be the extreme
            // one.
            const glm::vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                  (corner & 4) ? half.z : -half.z);
            const glm::vec3 point = center + turn * local;
            min = glm::min(min, point);
            max = glm::max(max, point);
        }
        break;
    }
    case ColliderShape::Sphere:
        min = center - glm::vec3(radius);
        max = center + glm::vec3(radius);
        break;
    case ColliderShape::Capsule:
    {
        // The hull of the two cap spheres.
        const glm::vec3 axis = turn * glm::vec3(0.0f, 1.0f, 0.0f) * (height * 0.5f - radius);
        // The axis vector runs from the centre to one cap's centre: height 2 and radius 0.5 give
        // length 0.5, so an upright capsule reaches 0.5 + 0.5 = 1 up and down. Both ends are
        // compared because a turn can make either the lower one.
        min = glm::min(center - axis, center + axis) - glm::vec3(radius);
        max = glm::max(center - axis, center + axis) + glm::vec3(radius);
        break;
    }
    case ColliderShape::Convex:
        // Without points the inside-out start values would be returned as the box.
        assert(!points.empty());
        for (const glm::vec3& point : points)
        {
            min = glm::min(min, point);
            max = glm::max(max, point);
        }
        break;
    }
    return engine::Bounds::FromMinMax(min, max);
}

bool PropCollider::Read(base::FieldReader& reader, const base::Json& value, std::string_view field, PropCollider& out)
{
    if (!reader.ExpectObject(value, field))
    {
        return false;
    }
    out = PropCollider();
    int shape = 0;
    // The name order must match ColliderShape, as the index is cast to it. An unknown shape ends
    // the read here, since the members to expect depend on it.
    if (!reader.ReadEnum(value, field, "shape", {"box", "sphere", "capsule", "convex"}, shape))
    {
        return false;
    }
    out.shape = static_cast<ColliderShape>(shape);
    const float coordinate = DataLimits::MAX_COORDINATE;
    if (out.shape != ColliderShape::Convex)
    {
        reader.ReadVec3(value, field, "center", out.center, -coordinate, coordinate);
    }
    // A sphere looks the same however it is turned, and convex points already carry their
    // orientation, so neither reads a rotation.
    if ((out.shape == ColliderShape::Box || out.shape == ColliderShape::Capsule) &&
        base::FieldReader::Has(value, "rotation"))
    {
        reader.ReadVec3(value, field, "rotation", out.rotation, -DataLimits::MAX_ANGLE, DataLimits::MAX_ANGLE);
    }
    switch (out.shape)
    {
    case ColliderShape::Box:
        reader.ReadVec3(value, field, "size", out.size, DataLimits::MIN_SIZE, DataLimits::MAX_SIZE);
        break;
    case ColliderShape::Sphere:
        reader.ReadFloat(value, field, "radius", out.radius, DataLimits::MIN_SIZE, DataLimits::MAX_SIZE);
        break;
    case ColliderShape::Capsule:
        // The heights are compared only when both reads succeed. With radius 0.5 the height must
        // be at least 1; less would make the half axis in LocalBounds negative.
        if (reader.ReadFloat(value, field, "radius", out.radius, DataLimits::MIN_SIZE, DataLimits::MAX_SIZE) &&
            reader.ReadFloat(value, field, "height", out.height, DataLimits::MIN_SIZE, DataLimits::MAX_SIZE) &&
            out.height < out.radius * 2.0f)
        {
            reader.Fail(base::FieldReader::Field(field, "height"), "a capsule must be at least twice its radius high");
        }
        break;
    case ColliderShape::Convex:
    {
        const base::Json* points = reader.ReadArray(value, field, "points", 4);
        if (points == nullptr)
        {
            return false;
        }
        const std::string pointsField = base::FieldReader::Field(field, "points");
        for (std::size_t i = 0; i < points->size(); ++i)
        {
            glm::vec3 point(0.0f);
            if (!reader.Vec3Value((*points)[i], base::FieldReader::Element(pointsField, i), point, -coordinate,
                                  coordinate))
            {
                return false;
            }
            out.points.push_back(point);
        }
        // A hull needs volume: the points must not all lie in one axis plane.
        const glm::vec3 extent = out.LocalBounds().Size();
        if (extent.x < DataLimits::MIN_SIZE || extent.y < DataLimits::MIN_SIZE || extent.z < DataLimits::MIN_SIZE)
        {
            reader.Fail(pointsField, "the points of a convex collider must span all three axes");
        }
        break;
    }
    }
    return !reader.Failed();
}

} // namespace game
