/*
 * Builds simple meshes by collecting vertices and triangles in a Builder, which Finish turns into
 * a Mesh. Round shapes describe their outline as a profile that Revolve sweeps about the y axis,
 * with Cap closing flat ends; boxes and quads are made of Face calls, and planes are laid out as a
 * grid. Vertices are shared where the surface is smooth and duplicated where a hard edge or a UV
 * seam needs separate values. Flatten works on any finished mesh and removes the sharing.
 */
#include "engine/core/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine
{
namespace
{
// Collects geometry; triangles are clockwise seen from outside (normal = cross(b - a, c - a)).
struct Builder
{
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv)
    {
        vertices.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }

    // Corners c − u − v, c − u + v, c + u + v, c + u − v face along cross(v, u).
    void Face(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v, const glm::vec3& normal)
    {
        const std::uint32_t a = Add(center - u - v, normal, {0, 0});
        const std::uint32_t b = Add(center - u + v, normal, {0, 1});
        const std::uint32_t c = Add(center + u + v, normal, {1, 1});
        const std::uint32_t d = Add(center + u - v, normal, {1, 0});
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }

    struct ProfilePoint
    {
        float radius;
        float y;
        glm::vec2 normal; // radial, vertical
        float v;
    };

    // Turns a profile (bottom to top) about +y; angle 0 lies on +z and grows towards +x.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments)
    {
        // Each ring has one vertex more than it has segments: the first and last share a position
        // but need u = 0 and u = 1, or the texture would run backwards across the last segment.
        const auto ringSize = static_cast<std::uint32_t>(segments + 1);
        // Taken before adding, so the indices stay right when the builder already holds geometry.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const ProfilePoint& p : profile)
            for (int j = 0; j <= segments; ++j)
            {
                const float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
                const glm::vec3 radial(std::sin(angle), 0.0f, std::cos(angle));
                Add(radial * p.radius + glm::vec3(0, p.y, 0), glm::normalize(radial * p.normal.x + glm::vec3(0, p.normal.y, 0)),
                    {static_cast<float>(j) / static_cast<float>(segments), p.v});
            }
        for (std::size_t k = 0; k + 1 < profile.size(); ++k)
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
            {
                // The corners of one cell are p0 and p1 on the lower ring, p3 and p2 above them.
                // With 16 segments and base 0, ring 1 and segment 2 give p0 = 19, p1 = 20, p2 = 37
                // and p3 = 36.
                const std::uint32_t p0 = base + static_cast<std::uint32_t>(k) * ringSize + j;
                const std::uint32_t p1 = p0 + 1;
                const std::uint32_t p2 = p1 + ringSize;
                const std::uint32_t p3 = p0 + ringSize;
                // Where a ring shrinks to a point, the triangle with two corners on it has no area
                // and is left out. A pole or tip thus gets one triangle per segment instead of
                // two.
                if (profile[k].radius > 1e-7f)
                    triangles.insert(triangles.end(), {p0, p1, p2});
                if (profile[k + 1].radius > 1e-7f)
                    triangles.insert(triangles.end(), {p0, p2, p3});
            }
    }

    // A flat disc at height y facing up (or down).
    void Cap(float radius, float y, int segments, bool up)
    {
        const glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
        const std::uint32_t center = Add({0, y, 0}, normal, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (int j = 0; j <= segments; ++j)
        {
            const float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            const glm::vec2 d(std::sin(angle), std::cos(angle));
            Add({d.x * radius, y, d.y * radius}, normal, d * 0.5f + 0.5f);
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
        {
            // Going round from +z towards +x faces up, so the downward disc swaps its last two
            // indices.
            if (up)
                triangles.insert(triangles.end(), {center, first + j, first + j + 1});
            else
                triangles.insert(triangles.end(), {center, first + j + 1, first + j});
        }
    }

    // Moves the arrays out and leaves the builder empty, so it must be the last call.
    Mesh Finish(const char* name)
    {
        Mesh mesh(name);
        mesh.SetVertices(std::move(vertices));
        mesh.SetNormals(std::move(normals));
        mesh.SetUVs(std::move(uvs));
        mesh.SetTriangles(std::move(triangles));
        mesh.RecalculateBounds();
        return mesh;
    }
};

// Appends rings + 1 points from bottom to top: the lower half runs from -90 to 0 degrees, the
// upper from 0 to 90. v goes from vFrom to vTo in equal steps of latitude.
void AddHemisphere(std::vector<Builder::ProfilePoint>& profile, float radius, float centerY, int rings, bool upper,
                   float vFrom, float vTo)
{
    for (int i = 0; i <= rings; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float latitude = upper ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        const float c = std::cos(latitude), s = std::sin(latitude);
        profile.push_back({radius * c, centerY + radius * s, {c, s}, vFrom + (vTo - vFrom) * t});
    }
}
} // namespace

Mesh PrimitiveMesh::Box(const glm::vec3& size)
{
    const glm::vec3 h = size * 0.5f;
    Builder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f})
        {
            const glm::vec3 n = axes[axis] * sign;
            // Taking the next axis as u and cross(u, n) as v makes cross(v, u) equal n on all six
            // sides, as Face requires.
            const glm::vec3 uAxis = axes[(axis + 1) % 3];
            const glm::vec3 u = uAxis * glm::dot(uAxis, h);
            const glm::vec3 vDir = glm::cross(uAxis, n);
            // abs keeps the direction of vDir, which may point along a negative axis; a signed
            // product would flip v and turn the face inside out. For size (2, 4, 6) the +x face
            // has centre (1, 0, 0), u = (0, 2, 0) and v = (0, 0, -3).
            const glm::vec3 v = vDir * std::abs(glm::dot(vDir, h));
            b.Face(n * std::abs(glm::dot(n, h)), u, v, n);
        }
    return b.Finish("Box");
}

Mesh PrimitiveMesh::Sphere(float radius, int segments, int rings)
{
    segments = std::max(segments, 3);
    // A single ring would leave just the two poles and no surface between them.
    rings = std::max(rings, 2);
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float latitude = -glm::half_pi<float>() + t * glm::pi<float>();
        const float c = std::cos(latitude), s = std::sin(latitude);
        // The cosine of a float half pi is not exactly zero, so the poles are set to 0 for Revolve
        // to recognise them at any radius. The default 16 by 8 sphere has 153 vertices and 224
        // triangles.
        profile.push_back({i == 0 || i == rings ? 0.0f : radius * c, radius * s, {c, s}, t});
    }
    Builder b;
    b.Revolve(profile, segments);
    return b.Finish("Sphere");
}

Mesh PrimitiveMesh::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b;
    b.Revolve({{radius, -h, {1, 0}, 0}, {radius, h, {1, 0}, 1}}, segments);
    b.Cap(radius, h, segments, true);
    b.Cap(radius, -h, segments, false);
    return b.Finish("Cylinder");
}

Mesh PrimitiveMesh::Cone(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // This is perpendicular to the side in (radial, vertical) terms. For radius 3 and height 4 the
    // side runs along (-3, 4) and the normal is (0.8, 0.6). Radius and height must not both be
    // zero.
    const glm::vec2 slope = glm::normalize(glm::vec2(height, radius));
    Builder b;
    b.Revolve({{radius, -h, slope, 0}, {0.0f, h, slope, 1}}, segments);
    b.Cap(radius, -h, segments, false);
    return b.Finish("Cone");
}

Mesh PrimitiveMesh::Capsule(float radius, float height, int segments, int rings)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5, while a height below
    // twice the radius gives 0 and thus a sphere taller than asked.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Builder::ProfilePoint> profile;
    AddHemisphere(profile, radius, -half, rings, false, 0.0f, 0.4f);
    // No step adds the straight side: Revolve joins the last ring of the lower half to the first
    // ring of the upper one, with v going from 0.4 to 0.6.
    AddHemisphere(profile, radius, half, rings, true, 0.6f, 1.0f);
    // The first and last points are the poles, set to exactly zero for the same reason as in
    // Sphere.
    profile.front().radius = 0.0f;
    profile.back().radius = 0.0f;
    Builder b;
    b.Revolve(profile, segments);
    return b.Finish("Capsule");
}

Mesh PrimitiveMesh::Plane(const glm::vec2& size, int subdivisions)
{
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    const auto n = static_cast<std::uint32_t>(subdivisions);
    for (std::uint32_t iz = 0; iz <= n; ++iz)
        for (std::uint32_t ix = 0; ix <= n; ++ix)
        {
            const glm::vec2 t(static_cast<float>(ix) / static_cast<float>(n), static_cast<float>(iz) / static_cast<float>(n));
            b.Add({(t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y}, {0, 1, 0}, t);
        }
    for (std::uint32_t iz = 0; iz < n; ++iz)
        for (std::uint32_t ix = 0; ix < n; ++ix)
        {
            // Rows hold n + 1 vertices. With n = 2, the cell at iz = 1, ix = 0 has p0 = 3 and p1 =
            // 6, giving triangles 3, 6, 7 and 3, 7, 4, which face up.
            const std::uint32_t p0 = iz * (n + 1) + ix;
            const std::uint32_t p1 = p0 + n + 1; // one step along +z
            b.triangles.insert(b.triangles.end(), {p0, p1, p1 + 1, p0, p1 + 1, p0 + 1});
        }
    return b.Finish("Plane");
}

Mesh PrimitiveMesh::Quad(const glm::vec2& size)
{
    Builder b;
    b.Face(glm::vec3(0.0f), {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
    return b.Finish("Quad");
}

// Leaves out untouched when the name is unknown. Ring counts follow from segments: 16 gives 8 for
// a sphere and 4 for a capsule, and small values are raised to a usable minimum.
bool PrimitiveMesh::ByName(const std::string& name, const glm::vec3& size, int segments, Mesh& out)
{
    if (name == "Box")
        out = Box(size);
    else if (name == "Sphere")
        out = Sphere(size.x * 0.5f, segments, std::max(segments / 2, 2));
    else if (name == "Cylinder")
        out = Cylinder(size.x * 0.5f, size.y, segments);
    else if (name == "Cone")
        out = Cone(size.x * 0.5f, size.y, segments);
    else if (name == "Capsule")
        out = Capsule(size.x * 0.5f, size.y, segments, std::max(segments / 4, 1));
    else if (name == "Plane")
        out = Plane({size.x, size.z}, 1);
    else if (name == "Quad")
        out = Quad({size.x, size.y});
    else
        return false;
    return true;
}

void PrimitiveMesh::Flatten(Mesh& mesh)
{
    // These may refer to the mesh's own arrays, so the new data is gathered separately and the
    // mesh is changed only after the loop.
    const std::vector<glm::vec3>& vertices = mesh.GetVertices();
    const std::vector<std::uint32_t>& triangles = mesh.GetTriangles();
    const bool hasColors = !mesh.GetColors().empty();
    const bool hasUVs = !mesh.GetUVs().empty();
    std::vector<glm::vec3> flatVertices, flatNormals;
    std::vector<glm::vec4> flatColors;
    std::vector<glm::vec2> flatUVs;
    std::vector<std::uint32_t> flatTriangles;
    flatVertices.reserve(triangles.size());
    // Indices left over after the last full triple are dropped.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const glm::vec3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]], c = vertices[triangles[i + 2]];
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float length = glm::length(cross);
        // The cross product's length is twice the triangle's area. A triangle with almost none has
        // no usable direction, so it gets an upward normal instead of a division by nearly zero.
        const glm::vec3 normal = length > 1e-12f ? cross / length : glm::vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k)
        {
            // Colors and UVs are looked up by the old vertex index, so when present they must have
            // one entry per vertex. Corners keep their order, which preserves the winding; a box
            // goes from 24 vertices to 36.
            const std::uint32_t source = triangles[i + static_cast<std::size_t>(k)];
            flatTriangles.push_back(static_cast<std::uint32_t>(flatVertices.size()));
            flatVertices.push_back(vertices[source]);
            flatNormals.push_back(normal);
            if (hasColors)
                flatColors.push_back(mesh.GetColors()[source]);
            if (hasUVs)
                flatUVs.push_back(mesh.GetUVs()[source]);
        }
    }
    mesh.SetVertices(std::move(flatVertices));
    mesh.SetNormals(std::move(flatNormals));
    if (hasColors)
        mesh.SetColors(std::move(flatColors));
    if (hasUVs)
        mesh.SetUVs(std::move(flatUVs));
    mesh.SetTriangles(std::move(flatTriangles));
    mesh.RecalculateBounds();
}

} // namespace engine
