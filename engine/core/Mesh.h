#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine
{

/// Triangle geometry on the CPU side: vertices, triangle indices (sub-mesh 0) and optional normals,
/// colours and texture coordinates. Anything that draws or collides with the mesh compares
/// GetVersion() with what it took up last time, so a change is uploaded or rebuilt once, only when
/// it happened. Meshes are shared: several renderers and colliders may use one.
class Mesh
{
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    const std::string& GetName() const { return name; }
    void SetName(std::string meshName) { name = std::move(meshName); }

    const std::vector<glm::vec3>& GetVertices() const { return vertices; }
    const std::vector<glm::vec3>& GetNormals() const { return normals; }
    const std::vector<glm::vec4>& GetColors() const { return colors; }
    const std::vector<glm::vec2>& GetUVs() const { return uvs; }
    const std::vector<std::uint32_t>& GetTriangles() const { return triangles; }

    /// Replacing the vertices clears normals, colours and UVs of a different length.
    void SetVertices(std::vector<glm::vec3> values);
    void SetNormals(std::vector<glm::vec3> values);
    void SetColors(std::vector<glm::vec4> values);
    void SetUVs(std::vector<glm::vec2> values);
    /// Triangle indices, three per triangle; every index must name a vertex.
    void SetTriangles(std::vector<std::uint32_t> values);
    /// Edits in place without reallocating (per-frame rebuilds); call MarkChanged() afterwards.
    std::vector<glm::vec3>& EditVertices() { return vertices; }
    std::vector<std::uint32_t>& EditTriangles() { return triangles; }
    void MarkChanged() { ++version; }
    void Clear();

    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds; }

    /// Meshes rebuilt every frame are streamed rather than stored.
    void MarkFrequentlyUpdated() { frequentlyUpdated = true; }
    bool IsFrequentlyUpdated() const { return frequentlyUpdated; }

    /// Grows by one on every change.
    std::uint64_t GetVersion() const { return version; }

private:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    Bounds bounds;
    std::uint64_t version = 1;
    bool frequentlyUpdated = false;
};

} // namespace engine
