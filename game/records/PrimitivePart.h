#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "base/FieldReader.h"

namespace game
{

/// The unit primitives that authored looks are built from. Every one is centred on its own origin:
/// a box of edge 1, a sphere of diameter 1, a cylinder of diameter 1 and height 1 along y, a cone with a
/// base of diameter 1 at y = -0.5 and its tip at y = +0.5, and a capsule of diameter 1 and total height 2
/// along y.
enum class PrimitiveShape
{
    Box = 0,
    Sphere = 1,
    Cylinder = 2,
    Cone = 3,
    Capsule = 4,
};

/// One piece of an authored look: a unit primitive placed, turned, scaled and coloured within its owner
/// (a prop, a customer, a finish decoration, a skin). A renderer builds the owner's mesh from its parts.
struct PrimitivePart
{
    PrimitiveShape shape = PrimitiveShape::Box;
    /// Owner-local position of the primitive's centre.
    glm::vec3 position{0.0f};
    /// Euler angles in degrees, applied z first, then x, then y.
    glm::vec3 rotation{0.0f};
    /// Per-axis scale of the unit primitive; every component is above 0.
    glm::vec3 scale{1.0f};
    /// Flat RGBA colour, components 0..1.
    glm::vec4 color{1.0f};

    /// The name used for a shape in data files ("box", "sphere", ...).
    static std::string_view ShapeName(PrimitiveShape shape);

    /// Reads one part from `value` ({"shape", "position"?, "rotation"?, "scale"?, "color"}).
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, PrimitivePart& out);
    /// Reads the array member `key` of `object` as a list of at least `minCount` parts.
    static bool ReadList(base::FieldReader& reader, const base::Json& object, std::string_view path, std::string_view key,
                         std::size_t minCount, std::vector<PrimitivePart>& out);
};

} // namespace game
