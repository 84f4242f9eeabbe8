/*
 * Stores the geometry arrays and raises the version when they change, which is how users of the
 * mesh notice. Vertices go in first, because the other setters check their sizes or indices
 * against them. Normals and bounds are not derived automatically: the two Recalculate methods do
 * it on request.
 */
#include "engine/core/Mesh.h"

#include <cassert>

namespace engine
{

void Mesh::SetVertices(std::vector<glm::vec3> values)
{
    vertices = std::move(values);
    // An attribute array is either empty or one entry per vertex; one of the same length is kept,
    // so moved vertices may need new normals.
    if (normals.size() != vertices.size())
        normals.clear();
    if (colors.size() != vertices.size())
        colors.clear();
    if (uvs.size() != vertices.size())
        uvs.clear();
    ++version;
}

void Mesh::SetNormals(std::vector<glm::vec3> values)
{
    assert(values.empty() || values.size() == vertices.size());
    normals = std::move(values);
    ++version;
}

void Mesh::SetColors(std::vector<glm::vec4> values)
{
    assert(values.empty() || values.size() == vertices.size());
    colors = std::move(values);
    ++version;
}

void Mesh::SetUVs(std::vector<glm::vec2> values)
{
    assert(values.empty() || values.size() == vertices.size());
    uvs = std::move(values);
    ++version;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> values)
{
    assert(values.size() % 3 == 0);
#ifndef NDEBUG
    // Walks every index, so it is compiled only where asserts are active.
    for (std::uint32_t index : values)
        assert(index < vertices.size());
#endif
    triangles = std::move(values);
    ++version;
}

void Mesh::Clear()
{
    vertices.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    triangles.clear();
    bounds = {};
    ++version;
}

// Sums unnormalised cross products per vertex; their length is twice the triangle's area, so
// larger triangles weigh more.
void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Clockwise triangles face the viewer in a left-handed frame; the cross product b-a × c-a points out.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals)
    {
        const float length = glm::length(n);
        // A vertex with no triangle, or only degenerate ones, gets up instead of a division by
        // zero.
        n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
    }
    ++version;
}

// Leaves the version alone, since no geometry changes.
void Mesh::RecalculateBounds()
{
    if (vertices.empty())
    {
        bounds = {};
        return;
    }
    glm::vec3 lo = vertices.front();
    glm::vec3 hi = vertices.front();
    for (const glm::vec3& v : vertices)
    {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

} // namespace engine
