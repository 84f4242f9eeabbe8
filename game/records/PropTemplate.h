#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "engine/core/Bounds.h"
#include "game/records/PrimitivePart.h"
#include "game/records/PropCollider.h"

namespace game
{

/// What a prop is made of: the rigid body's settings, its colliders and its look. The prop's pivot sits
/// at the middle of its base on the ground, so a prop whose pivot drops 0.75 below the ground has fallen
/// into the hole. The component that builds a live prop from this record comes later; the record stays
/// read-only.
struct PropTemplate
{
    /// Rigid-body mass, above 0.
    float mass = 1.0f;
    /// Linear and angular drag of the rigid body, 0 or more.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// At least one collider.
    std::vector<PropCollider> colliders;
    /// At least one primitive part.
    std::vector<PrimitivePart> parts;

    /// The smallest axis-aligned box holding every collider, in the prop's local frame.
    engine::Bounds ColliderBounds() const;

    /// The smallest hole radius this prop falls into when unturned: half the diagonal of its collider
    /// footprint on the ground, or a quarter of its height for tall props, which tip over the rim first.
    float RequiredHoleRadius() const;

    /// Reads the template object `value` ({"mass", "drag", "angularDrag", "colliders", "parts"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, PropTemplate& out);
};

} // namespace game
