/*
 * Checks the geometry of the built-in shapes and of meshes combined from them. Facing is tested by
 * the cross product of two triangle edges, whose direction follows the order of the corners. For
 * closed shapes it must point away from the centre, and the stored normals must agree with it. The
 * same idea covers smooth shapes, flattened ones, the flat plane and quad, and a mirrored part in
 * a combined mesh.
 */
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MeshCombiner.h"
#include "engine/core/PrimitiveMesh.h"

namespace engine::test
{
namespace
{
// Every triangle of a convex shape around the origin faces outwards, and its stored normals agree.
void ExpectClosedOutwardShape(const Mesh& mesh, const std::string& label)
{
    const auto& v = mesh.GetVertices();
    const auto& t = mesh.GetTriangles();
    ASSERT_FALSE(t.empty()) << label;
    ASSERT_EQ(mesh.GetNormals().size(), v.size()) << label;
    for (std::size_t i = 0; i < t.size(); i += 3)
    {
        // Indices are checked before they are used, since a bad one would read past the vertices.
        ASSERT_LT(std::max({t[i], t[i + 1], t[i + 2]}), v.size()) << label;
        const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // In a convex shape around the origin, an outward face has a positive dot product with its
        // own centroid. This does not hold for concave or shifted shapes.
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle without area has no direction to test.
        if (glm::length(face) < 1e-9f)
            continue;
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(face, centroid), 0.0f) << label << " triangle " << i / 3 << " faces inwards";
        EXPECT_GT(glm::dot(mesh.GetNormals()[t[i]], face), 0.0f) << label << " normal " << t[i];
    }
}

TEST(PrimitiveMesh, EveryShapeIsCentredFacesOutAndHasItsSize)
{
    struct Case
    {
        const char* label;
        std::function<Mesh()> build;
        glm::vec3 size;
    };
    // Sizes are full extents, so a radius of 0.5 gives a width of 1, and the capsule's height of 3
    // includes its caps. The segment counts are multiples of four, so a ring that starts on an
    // axis reaches the full diameter in both x and z. With 10 segments, one of them would fall
    // short.
    const Case cases[] = {
        {"Box", [] { return PrimitiveMesh::Box({1, 2, 3}); }, {1, 2, 3}},
        {"Sphere", [] { return PrimitiveMesh::Sphere(0.5f, 16, 8); }, {1, 1, 1}},
        {"Cylinder", [] { return PrimitiveMesh::Cylinder(0.5f, 2.0f, 12); }, {1, 2, 1}},
        {"Cone", [] { return PrimitiveMesh::Cone(1.0f, 1.0f, 12); }, {2, 1, 2}},
        {"Capsule", [] { return PrimitiveMesh::Capsule(0.5f, 3.0f, 12, 4); }, {1, 3, 1}},
    };
    for (const Case& c : cases)
    {
        const Mesh mesh = c.build();
        ExpectClosedOutwardShape(mesh, c.label);
        EXPECT_NEAR(glm::length(mesh.GetBounds().center), 0.0f, 1e-5f) << c.label;
        const glm::vec3 size = mesh.GetBounds().Size();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(size[axis], c.size[axis], 1e-4f) << c.label << " axis " << axis;
        // Flatten changes the mesh in place, so it works on a copy and the original still supplies
        // the expected count.
        Mesh flat = mesh;
        PrimitiveMesh::Flatten(flat);
        // A flattened mesh shares no vertices, so it has one for each triangle index.
        EXPECT_EQ(flat.GetVertices().size(), mesh.GetTriangles().size()) << c.label;
        ExpectClosedOutwardShape(flat, std::string(c.label) + " (flat)");
    }
}

TEST(PrimitiveMesh, PlaneFacesUpAndQuadFacesTheCamera)
{
    const Mesh plane = PrimitiveMesh::Plane({4, 2}, 3);
    // Three divisions a side need 4 x 4 = 16 vertices, and the 9 squares take 6 indices apiece, 54
    // in all.
    EXPECT_EQ(plane.GetVertices().size(), 16u);
    EXPECT_EQ(plane.GetTriangles().size(), 3u * 3u * 6u);
    const auto& pv = plane.GetVertices();
    const auto& pt = plane.GetTriangles();
    for (std::size_t i = 0; i < pt.size(); i += 3)
        EXPECT_GT(glm::cross(pv[pt[i + 1]] - pv[pt[i]], pv[pt[i + 2]] - pv[pt[i]]).y, 0.0f);
    EXPECT_NEAR(plane.GetBounds().Size().x, 4.0f, 1e-5f);

    const Mesh quad = PrimitiveMesh::Quad({2, 1});
    const auto& qv = quad.GetVertices();
    const auto& qt = quad.GetTriangles();
    EXPECT_LT(glm::cross(qv[qt[1]] - qv[qt[0]], qv[qt[2]] - qv[qt[0]]).z, 0.0f); // towards −z, the viewer
    EXPECT_EQ(quad.GetUVs()[0], glm::vec2(0, 0));
}

TEST(PrimitiveMesh, ShapesByName)
{
    Mesh out;
    // The size is the full extent per axis, so an x of 2 means a radius of 1.
    EXPECT_TRUE(PrimitiveMesh::ByName("Cylinder", {2, 3, 2}, 8, out));
    EXPECT_NEAR(out.GetBounds().Size().y, 3.0f, 1e-5f);
    EXPECT_NEAR(out.GetBounds().Size().x, 2.0f, 1e-5f);
    EXPECT_FALSE(PrimitiveMesh::ByName("Torus", {1, 1, 1}, 8, out));
}

TEST(MeshCombiner, PartsKeepTheirColoursPlacesAndFacing)
{
    MeshCombiner combiner;
    const Mesh box = PrimitiveMesh::Box();
    combiner.Add(box, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), {1, 0, 0, 1});
    // A mirrored part must still face outwards.
    combiner.Add(box, glm::translate(glm::mat4(1.0f), {0, 2, 0}) * glm::scale(glm::mat4(1.0f), {-1, 1, 1}), {0, 0, 1, 1});
    const Mesh combined = combiner.Build();
    const std::size_t n = box.GetVertices().size();
    // Vertices are appended part by part, so index 0 belongs to the first box and index n to the
    // second.
    ASSERT_EQ(combined.GetVertices().size(), 2 * n);
    EXPECT_EQ(combined.GetColors()[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(combined.GetColors()[n], glm::vec4(0, 0, 1, 1));
    // The boxes are one unit high and centred at 0.5 and 2, so together they span 0 to 2.5.
    EXPECT_NEAR(combined.GetBounds().Min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(combined.GetBounds().Max().y, 2.5f, 1e-5f);
    const auto& v = combined.GetVertices();
    const auto& t = combined.GetTriangles();
    // The second half of the indices belongs to the mirrored box. Scaling x by -1 turns the corner
    // order round, so without a correction these faces would point inwards.
    for (std::size_t i = t.size() / 2; i < t.size(); i += 3)
    {
        const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // Taking off the part's offset of (0, 2, 0) puts its centre at the origin, which the
        // outward test needs.
        const glm::vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f - glm::vec3(0, 2, 0);
        EXPECT_GT(glm::dot(face, centroid), 0.0f);
        EXPECT_GT(glm::dot(combined.GetNormals()[t[i]], face), 0.0f);
    }
}

} // namespace
} // namespace engine::test
