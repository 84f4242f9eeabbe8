#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"
#include "game/records/PrimitivePart.h"

namespace game
{

/// One customer of a finish scene: where it stands, how it looks, and the load space of its cart that
/// the swallowed props fly into.
struct FinishCustomer
{
    /// A prop landing in the cart keeps this far from the load space's sides.
    static constexpr float CART_MARGIN = 0.9f;

    /// Position relative to the finish scene's origin (the hole's spawn point).
    glm::vec3 position{0.0f};
    /// Euler angles in degrees (z, then x, then y).
    glm::vec3 rotation{0.0f};
    /// The customer and cart, in the customer's frame; at least one part.
    std::vector<PrimitivePart> parts;
    /// Centre and edge lengths of the cart's load space in the customer's frame. Every edge is at least
    /// 2 × CART_MARGIN so that a landing point can always be drawn.
    glm::vec3 cartCenter{0.0f};
    glm::vec3 cartSize{2.0f};
    /// Where the fill bar floats, in the customer's frame.
    glm::vec3 fillBarOffset{0.0f, 2.5f, 0.0f};

    /// Reads one customer ({"position", "rotation"?, "parts", "cartCenter", "cartSize", "fillBarOffset"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, FinishCustomer& out);
};

} // namespace game
