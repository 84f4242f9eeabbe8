#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "engine/core/Bounds.h"

namespace game
{

/// The kinds of collider a prop can carry.
enum class ColliderShape
{
    Box = 0,
    Sphere = 1,
    Capsule = 2,
    Convex = 3,
};

/// One collider of a prop template, in the prop's local frame (pivot at the base, y up). A prop carries
/// one or more of them; together they are what lies on the ground and falls through the opening.
struct PropCollider
{
    ColliderShape shape = ColliderShape::Box;
    /// Local centre of a box, sphere or capsule.
    glm::vec3 center{0.0f};
    /// Euler angles in degrees (z, then x, then y) of a box or capsule; a capsule's axis is its local y.
    glm::vec3 rotation{0.0f};
    /// Edge lengths of a box.
    glm::vec3 size{1.0f};
    /// Radius of a sphere or capsule.
    float radius = 0.5f;
    /// Total height of a capsule along its axis, caps included; at least 2 × radius.
    float height = 2.0f;
    /// Local points of a convex collider, whose hull is the shape; at least 4.
    std::vector<glm::vec3> points;

    /// The smallest axis-aligned box, in the prop's local frame, that holds the collider.
    engine::Bounds LocalBounds() const;

    /// Reads one collider from `value` ({"shape", ...} with the members its shape needs).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, PropCollider& out);
};

} // namespace game
