/*
 * Appends each part, already transformed, to shared arrays, and Build copies them into a new mesh.
 * Every array gets one entry per vertex even where a part lacks the attribute, so the indices stay
 * aligned. Build leaves the arrays intact, so more parts may follow it.
 */
#include "engine/core/MeshCombiner.h"

namespace engine
{

void MeshCombiner::Add(const Mesh& part, const glm::mat4& transform, const glm::vec4& color)
{
    // Part indices start at 0: after 24 earlier vertices, index 2 becomes 26.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale; it needs a transform
    // with no zero scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool partHasNormals = !part.GetNormals().empty();
    const bool partHasColors = !part.GetColors().empty();
    const bool partHasUVs = !part.GetUVs().empty();
    allHaveNormals = allHaveNormals && partHasNormals;
    for (std::size_t i = 0; i < part.GetVertices().size(); ++i)
    {
        vertices.push_back(glm::vec3(transform * glm::vec4(part.GetVertices()[i], 1.0f)));
        // The up vector is only a placeholder: one part without normals makes Build recompute them
        // all.
        normals.push_back(partHasNormals ? glm::normalize(normalMatrix * part.GetNormals()[i]) : glm::vec3(0, 1, 0));
        colors.push_back(partHasColors ? part.GetColors()[i] * color : color);
        uvs.push_back(partHasUVs ? part.GetUVs()[i] : glm::vec2(0.0f));
    }
    // A mirroring transform turns clockwise triangles anticlockwise: swap two corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const std::vector<std::uint32_t>& partTriangles = part.GetTriangles();
    for (std::size_t i = 0; i + 2 < partTriangles.size(); i += 3)
    {
        triangles.push_back(base + partTriangles[i]);
        triangles.push_back(base + partTriangles[mirrored ? i + 2 : i + 1]);
        triangles.push_back(base + partTriangles[mirrored ? i + 1 : i + 2]);
    }
}

Mesh MeshCombiner::Build() const
{
    Mesh mesh("Combined");
    // Vertices come first, as the other setters check against their count.
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetUVs(uvs);
    mesh.SetTriangles(triangles);
    if (allHaveNormals)
        mesh.SetNormals(normals);
    else
        mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace engine
