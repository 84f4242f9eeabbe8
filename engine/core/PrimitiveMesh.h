#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Mesh.h"

namespace engine
{

/// Builders of simple shapes, centred on the origin, with normals and bounds already computed and
/// UVs where they are natural. Curved shapes have smooth normals; Flatten turns any mesh into the
/// faceted low-poly look.
class PrimitiveMesh
{
public:
    /// A box of the size.
    static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
    /// A UV sphere.
    static Mesh Sphere(float radius = 0.5f, int segments = 16, int rings = 8);
    /// An upright closed cylinder of the height (along y).
    static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    /// An upright cone, base at −height/2, tip at +height/2.
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    /// An upright capsule of the total height (at least 2 × radius).
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 4);
    /// A horizontal plane (y = 0, facing up) of the size in x and z, split into cells.
    static Mesh Plane(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
    /// An upright quad in the xy plane facing −z (towards a camera looking along +z).
    static Mesh Quad(const glm::vec2& size = glm::vec2(1.0f));

    /// Builds a shape by name ("Box", "Sphere", "Cylinder", "Cone", "Capsule", "Plane", "Quad") from a
    /// size (x, y, z): boxes take it whole; round shapes take radius = x / 2 and height = y; planes and
    /// quads take x and z (quads x and y). False when the name is unknown.
    static bool ByName(const std::string& name, const glm::vec3& size, int segments, Mesh& out);

    /// Gives every triangle its own three vertices with the face normal (the faceted low-poly look).
    static void Flatten(Mesh& mesh);
};

} // namespace engine
