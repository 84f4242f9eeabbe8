#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Mesh.h"

namespace engine
{

/// Joins coloured parts (each a mesh under its own transform) into one mesh with vertex colours,
/// so a low-poly prop made of a few primitives is one mesh and one draw.
///
/// Authored form of the parts (MeshFilter "parts"):
///     [{"primitive": "Box", "size": [1, 0.2, 1], "position": [0, 0.1, 0], "rotation": [0, 45, 0],
///       "color": "#8B5A2BFF", "flat": true}, ...]
class MeshCombiner
{
public:
    /// Adds a part: its vertices and normals are transformed, and its colour multiplies its own
    /// vertex colours (white when it has none).
    void Add(const Mesh& part, const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
    bool IsEmpty() const { return vertices.empty(); }
    /// The combined mesh, normals and bounds computed (normals from the parts when they all have them).
    Mesh Build() const;

private:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    bool allHaveNormals = true;
};

} // namespace engine
