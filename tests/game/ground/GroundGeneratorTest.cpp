/*
 * Checks the playground's generated meshes: two fields and a connecting path that open under a
 * hole, and an animated sea. Build instantiates the generator from a JSON template; tests then
 * move the hole, ask for a generation and inspect vertices, indices, areas or ray hits. A field's
 * mesh has a fixed layout, 16 grid vertices, then the hole mesh's own, then 24 rim vertices, with
 * the indices in the same order, so tests reach each part by its offset. The switch that collapses
 * the throat is static, so the fixture resets it around each test. The last test covers errors in
 * mesh assets.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "game/flow/GameComponents.h"
#include "game/ground/GroundGenerator.h"
#include "game/ground/MeshAsset.h"
#include "tests/game/GameFixture.h"

namespace game
{
namespace
{

constexpr float EPSILON = 1e-4f;
// Bit 6 is the layer that the description below gives to both fields and the path.
constexpr std::uint32_t GROUND_MASK = 1u << 6;

// The generator as the playground authors it, without the playground's props and steering.
const char* GENERATOR = R"({
  "name": "Generator",
  "components": [{"type": "GroundGenerator", "holeMesh": "Ground/HoleMesh", "hole": "Test Hole",
                  "backSeaSize": [10, 30], "seaEdgeSize": 1.5,
                  "seaSmooth": 0.25, "seaSmoothScale": 0.8, "seaAnimationSpeed": 0.5}],
  "children": [
    {"name": "First Ground", "layer": 6, "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"}]},
    {"name": "Second Ground", "layer": 6, "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"}]},
    {"name": "Connecting Path", "layer": 6, "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"}]},
    {"name": "Back Sea", "components": [{"type": "MeshFilter"}]}]
})";

// Area of the triangles of `mesh` whose three corners lie in the ground plane, seen from above
// (signed: a triangle turned the wrong way subtracts).
float GroundArea(const engine::Mesh& mesh)
{
    const std::vector<glm::vec3>& v = mesh.GetVertices();
    const std::vector<std::uint32_t>& t = mesh.GetTriangles();
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    {
        const glm::vec3& a = v[t[i]];
        const glm::vec3& b = v[t[i + 1]];
        const glm::vec3& c = v[t[i + 2]];
        // One corner off the plane leaves the whole triangle out, which drops the throat hanging
        // below the rim.
        if (std::abs(a.y) > EPSILON || std::abs(b.y) > EPSILON || std::abs(c.y) > EPSILON)
            continue;
        // The y part of the cross product is twice the area, positive when the triangle faces up.
        // Corners (0,0,0), (0,0,1), (1,0,0) give y = 1 and so 0.5; swapping the last two gives
        // -0.5.
        area += 0.5f * glm::cross(b - a, c - a).y;
    }
    return area;
}

// The area of the hole mesh's rim polygon: what the fans leave open.
float RimArea(const engine::Mesh& hole)
{
    float area = 0.0f;
    std::vector<glm::vec3> rim;
    // The rim is told from the rest of the throat by its height alone.
    for (const glm::vec3& p : hole.GetVertices())
        if (p.y > -0.01f)
            rim.push_back(p);
    // Sorting by angle round the origin puts the points in polygon order, which the sum below
    // needs. This works because the rim encloses the origin. A point that occurs twice lands next
    // to its twin, and an edge of no length adds nothing.
    std::sort(rim.begin(), rim.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return std::atan2(a.z, a.x) < std::atan2(b.z, b.x); });
    for (std::size_t i = 0; i < rim.size(); ++i)
    {
        const glm::vec3& a = rim[i];
        const glm::vec3& b = rim[(i + 1) % rim.size()];
        // The shoelace formula: each step adds the signed triangle between the origin and one rim
        // edge, and the modulo closes the loop from the last point to the first. The sign only
        // tells the walking direction, so the result drops it.
        area += 0.5f * (a.x * b.z - b.x * a.z);
    }
    return std::abs(area);
}

class GroundGeneratorTest : public testing::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The component types have to be registered before a template that names them is built.
        RegisterGameComponents();
        // A static keeps its value between tests, so one that ended early must not leave it on for
        // the next.
        GroundGenerator::stopVerticalMeshGen = false;
        // The description refers to the hole by this name, so the object exists before Build runs.
        hole = engine::SceneObject::Create("Test Hole");
    }

    void TearDown() override
    {
        GroundGenerator::stopVerticalMeshGen = false;
        GameFixture::TearDown();
    }

    // Parses a description into a template, instantiates it and hands back the generator found on
    // the new object. The object stays in the scene when the template goes out of scope. The
    // parameter lets a test change one setting of the standard description.
    GroundGenerator& Build(const std::string& description = GENERATOR)
    {
        const base::Result<std::shared_ptr<engine::ObjectTemplate>> built =
            engine::ObjectTemplate::FromJson(nlohmann::ordered_json::parse(description), "test");
        EXPECT_TRUE(built.Ok()) << built.error;
        const std::shared_ptr<engine::ObjectTemplate> prefab = built.value.value_or(nullptr);
        engine::SceneObject* object = prefab->Instantiate(nullptr);
        GroundGenerator* generator = object->GetComponent<GroundGenerator>();
        EXPECT_NE(generator, nullptr);
        return *generator;
    }

    // Only moves the object. Each test follows it with a generation call of its own before reading
    // a mesh.
    void PlaceHole(float x, float z) { hole->GetTransform().SetPosition(glm::vec3(x, 0.0f, z)); }

    engine::SceneObject* hole = nullptr;
};

TEST_F(GroundGeneratorTest, RimSetsShareTheirAxisVerticesAndWalkTheRimOnce)
{
    GroundGenerator& g = Build();
    EXPECT_EQ(GroundGenerator::instance, &g);
    EXPECT_FLOAT_EQ(g.holeHalf, 0.5f);
    ASSERT_EQ(g.bottomLeftVerts.size(), 6u);
    ASSERT_EQ(g.bottomRightVerts.size(), 6u);
    ASSERT_EQ(g.topRightVerts.size(), 6u);
    ASSERT_EQ(g.topLeftVerts.size(), 6u);
    // The vertex on each axis closes one quadrant and opens the next: left → bottom → right → top → left.
    EXPECT_EQ(g.bottomLeftVerts.front(), glm::vec3(-0.5f, 0.0f, 0.0f));
    EXPECT_EQ(g.bottomLeftVerts.back(), glm::vec3(0.0f, 0.0f, -0.5f));
    EXPECT_EQ(g.bottomRightVerts.front(), g.bottomLeftVerts.back());
    EXPECT_EQ(g.topRightVerts.front(), g.bottomRightVerts.back());
    EXPECT_EQ(g.topLeftVerts.front(), g.topRightVerts.back());
    EXPECT_EQ(g.topLeftVerts.back(), g.bottomLeftVerts.front());
    // Strict order along x means that no point is repeated within a quadrant. The bottom left set
    // rises from -0.5 to 0 and the top right one falls from 0.5 to 0, so both run the same way
    // round the rim.
    for (std::size_t i = 1; i < 6; ++i)
    {
        EXPECT_LT(g.bottomLeftVerts[i - 1].x, g.bottomLeftVerts[i].x);
        EXPECT_GT(g.topRightVerts[i - 1].x, g.topRightVerts[i].x);
    }
    // Vertex and index counts are exactly what a generation fills: 16 grid, the hole's, 24 rim.
    const std::size_t n = g.holeMesh->GetVertices().size();
    const std::size_t t = g.holeMesh->GetTriangles().size();
    EXPECT_EQ(g.FirstGroundMesh()->GetVertices().size(), 16 + n + 24);
    // A 4 × 4 grid has 9 cells; without the middle one, 8 cells of two triangles make 48 indices.
    // Each set of 6 rim points gives 5 fan triangles, which is 24 - 4 = 20 in all.
    EXPECT_EQ(g.FirstGroundMesh()->GetTriangles().size(), 48 + t + 3 * (24 - 4));
}

TEST_F(GroundGeneratorTest, TheFieldUnderTheHoleOpensAndTheOtherStaysClosed)
{
    GroundGenerator& g = Build();
    PlaceHole(2.0f, 5.0f);
    // A generation uses up the request for normals, so it is made again before each one.
    g.RecalculateNormals();
    g.GenerateFirstPlayground(false);
    g.RecalculateNormals();
    g.GenerateSecondPlayground(false);
    const std::vector<glm::vec3>& first = g.FirstGroundMesh()->GetVertices();
    const std::vector<glm::vec3>& second = g.SecondGroundMesh()->GetVertices();
    // Rows of the first field: 0, 4.5, 5.5, 9.5; columns 0, 1.5, 2.5, 5.5 (vertex 4 × column + row).
    EXPECT_EQ(first[5], glm::vec3(1.5f, 0.0f, 4.5f));
    EXPECT_EQ(first[10], glm::vec3(2.5f, 0.0f, 5.5f));
    EXPECT_EQ(first[15], glm::vec3(5.5f, 0.0f, 9.5f));
    // The hole at z = 5 lies before the second field, which starts at 15.5. Both middle rows are
    // clamped to that edge, and the opening between them has no depth.
    EXPECT_FLOAT_EQ(second[1].z, 15.5f);
    EXPECT_FLOAT_EQ(second[2].z, 15.5f);
    EXPECT_FLOAT_EQ(second[3].z, 25.0f);

    const float field = GroundGenerator::PLAYGROUND_WIDTH * GroundGenerator::PLAYGROUND_HEIGHT;
    // Grid plus fans cover the field except the rim polygon, with no gap and no overlap.
    EXPECT_NEAR(GroundArea(*g.FirstGroundMesh()), field - RimArea(*g.holeMesh), 1e-3f);
    // With an opening of no depth there is nothing to subtract, so the whole field has to remain.
    EXPECT_NEAR(GroundArea(*g.SecondGroundMesh()), field, 1e-3f);
    // The throat stands where the hole is, in both meshes.
    const glm::vec3 throat = g.holeMesh->GetVertices().back() + glm::vec3(2.0f, 0.0f, 5.0f);
    EXPECT_EQ(first[16 + g.holeMesh->GetVertices().size() - 1], throat);
    // Normals were asked for once per generation, and the flag is consumed.
    EXPECT_FALSE(g.needRecalculateNormals);
    EXPECT_EQ(g.FirstGroundMesh()->GetNormals().size(), first.size());
}

TEST_F(GroundGeneratorTest, FanTrianglesCloseOnTheCornerTheirIndexNames)
{
    GroundGenerator& g = Build();
    PlaceHole(3.0f, 20.0f);
    g.GenerateSecondPlayground(false);
    const std::vector<std::uint32_t>& t = g.SecondGroundMesh()->GetTriangles();
    // The indices come in three runs: 48 for the grid, the hole's own, and then the fans.
    const std::size_t fans = 48 + g.holeMesh->GetTriangles().size();
    const int count = static_cast<int>((t.size() - fans) / 3);
    ASSERT_EQ(count, 20);
    // The third index of a fan triangle is the grid corner it closes on, and has to match what the
    // method works out from k alone.
    for (int k = 0; k < count; ++k)
        EXPECT_EQ(static_cast<int>(t[fans + 3 * static_cast<std::size_t>(k) + 2]), g.GetGroundPointForAroundHoleTriange(k))
            << "fan triangle " << k;
    // Five triangles share a corner, so k = 5 and k = 10 each start a new one. By 4 × column +
    // row, 5 is column 1, row 1; 9 is column 2, row 1; 10 is column 2, row 2; and 6 is column 1,
    // row 2. That is the order of the rim sets, from bottom left round to top left.
    EXPECT_EQ(g.GetGroundPointForAroundHoleTriange(0), 5);
    EXPECT_EQ(g.GetGroundPointForAroundHoleTriange(5), 9);
    EXPECT_EQ(g.GetGroundPointForAroundHoleTriange(10), 10);
    EXPECT_EQ(g.GetGroundPointForAroundHoleTriange(19), 6);
}

TEST_F(GroundGeneratorTest, AHoleAtAFieldsEdgeIsClampedIntoTheField)
{
    GroundGenerator& g = Build();
    PlaceHole(2.75f, 9.3f);
    g.GenerateFirstPlayground(false);
    const std::vector<glm::vec3>& v = g.FirstGroundMesh()->GetVertices();
    // The rows would lie at 9.3 - 0.5 = 8.8 and 9.3 + 0.5 = 9.8; the second is cut back to the
    // field's end at 9.5.
    EXPECT_FLOAT_EQ(v[1].z, 8.8f);
    EXPECT_FLOAT_EQ(v[2].z, 9.5f);
    // The rim comes after the grid and the throat. It has to be clamped along with the grid, or
    // the fans would stick out beyond the field.
    for (std::size_t i = 16 + g.holeMesh->GetVertices().size(); i < v.size(); ++i)
        EXPECT_LE(v[i].z, 9.5f) << "rim vertex " << i;
    EXPECT_GT(GroundArea(*g.FirstGroundMesh()), 0.0f);
}

TEST_F(GroundGeneratorTest, ConnectingPathOpensUnderTheHoleAndClosesAtItsEnds)
{
    struct Case
    {
        float holeZ, lo, hi;
    };
    GroundGenerator& g = Build();
    // The path runs from z = 9.5 to 15.5 and is 1 wide, an area of 6. A hole at 12 opens 11.5 to
    // 12.5 and leaves 5. For 3 and 22 both edges are clamped to the same end, so the gap closes
    // and 6 remains.
    for (const Case& c : {Case{12.0f, 11.5f, 12.5f}, Case{3.0f, 9.5f, 9.5f}, Case{22.0f, 15.5f, 15.5f}})
    {
        PlaceHole(2.75f, c.holeZ);
        g.GenerateConnectingPath();
        const std::vector<glm::vec3>& v = g.ConnectingPathMesh()->GetVertices();
        ASSERT_EQ(v.size(), 8u);
        EXPECT_FLOAT_EQ(v[1].z, c.lo) << "hole at z " << c.holeZ;
        EXPECT_FLOAT_EQ(v[2].z, c.hi) << "hole at z " << c.holeZ;
        // The first four vertices run along the left side and the last four along the right. At x
        // = 2.75 the hole is exactly as wide as the path, so the gap cuts right across it.
        EXPECT_FLOAT_EQ(v[0].x, 2.25f);
        EXPECT_FLOAT_EQ(v[4].x, 3.25f);
        EXPECT_NEAR(GroundArea(*g.ConnectingPathMesh()), 6.0f - (c.hi - c.lo), 1e-4f);
    }
}

TEST_F(GroundGeneratorTest, InitialGenerationAndTheCollapseSwitchTreatTheThroatAsTold)
{
    GroundGenerator& g = Build();
    GroundGenerator::InitPlayground();
    EXPECT_EQ(hole->GetTransform().GetPosition(), glm::vec3(2.75f, 0.0f, 0.6f));
    // The request for normals is still standing after the start, so the next generation fulfils
    // it.
    EXPECT_TRUE(g.needRecalculateNormals);
    const std::size_t n = g.holeMesh->GetVertices().size();
    // The second field's first generation left its throat as allocated (at the origin).
    EXPECT_EQ(g.SecondGroundMesh()->GetVertices()[16], glm::vec3(0.0f));
    EXPECT_EQ(g.FirstGroundMesh()->GetVertices()[16], g.holeMesh->GetVertices()[0] + glm::vec3(2.75f, 0.0f, 0.6f));

    // The first field's throat stood at the hole just before this, so the zeros below show that
    // the switch collapses it and does not merely leave it alone.
    GroundGenerator::stopVerticalMeshGen = true;
    g.GenerateFirstPlayground(false);
    for (std::size_t k = 0; k < n; ++k)
        ASSERT_EQ(g.FirstGroundMesh()->GetVertices()[16 + k], glm::vec3(0.0f));
    // Only the positions collapse. The throat's indices stay, shifted by the 16 grid vertices in
    // front of them.
    EXPECT_EQ(g.FirstGroundMesh()->GetTriangles()[48], g.holeMesh->GetTriangles()[0] + 16);
}

TEST_F(GroundGeneratorTest, PropsFallThroughTheOpeningAndRestBesideIt)
{
    // In place before Build creates the colliders that the rays are to hit.
    auto* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>(world));
    GroundGenerator& g = Build();
    PlaceHole(2.0f, 4.0f);
    g.GeneratePlayground();
    RunFrames(2);
    engine::RaycastHit hit;
    // A hit lower than -0.01, such as one on the throat's wall, does not count as ground.
    const auto groundAt = [&](float x, float z) {
        return physics->Raycast(glm::vec3(x, 5.0f, z), glm::vec3(0.0f, -1.0f, 0.0f), 10.0f, GROUND_MASK, hit) &&
               hit.point.y > -0.01f;
    };
    EXPECT_FALSE(groundAt(2.0f, 4.0f)) << "the middle of the opening";
    EXPECT_TRUE(groundAt(2.0f, 4.6f)) << "just beyond the rim";
    // 0.4 off on both axes is about 0.57 from the centre: outside the rim's 0.5, yet inside the
    // square from 1.5 to 2.5 that the grid leaves out.
    EXPECT_TRUE(groundAt(1.6f, 3.6f)) << "a corner of the square, filled by a fan";
    EXPECT_TRUE(groundAt(2.75f, 20.0f)) << "the second field";
    EXPECT_TRUE(groundAt(2.75f, 12.0f)) << "the path, closed while the hole is elsewhere";
    // The path ends at x = 3.25.
    EXPECT_FALSE(groundAt(3.5f, 12.0f)) << "beside the path: nothing";

    // Moving the hole moves the opening on the next step: the collider refits.
    PlaceHole(4.0f, 7.0f);
    g.GenerateFirstPlayground(false);
    RunFrames(3);
    EXPECT_TRUE(groundAt(2.0f, 4.0f));
    EXPECT_FALSE(groundAt(4.0f, 7.0f));
}

TEST_F(GroundGeneratorTest, SeaIsFlatShadedEquilateralAndMoves)
{
    GroundGenerator& g = Build();
    const engine::Mesh& sea = *g.BackSeaMesh();
    ASSERT_EQ(sea.GetVertices().size(), 1566u);
    ASSERT_EQ(sea.GetTriangles().size(), 1566u);
    const std::vector<glm::vec3>& v = sea.GetVertices();
    // 1566 indices are 522 triangles. As many different indices as vertices means that none is
    // shared, so each corner can carry the normal of its own triangle, which is what flat shading
    // needs.
    std::set<std::uint32_t> used(sea.GetTriangles().begin(), sea.GetTriangles().end());
    EXPECT_EQ(used.size(), v.size()) << "every triangle has vertices of its own";
    // Three vertices in a row make one triangle, with the description's seaEdgeSize of 1.5 on each
    // side. This is measured before a frame has moved anything.
    for (std::size_t i = 0; i < v.size(); i += 3)
    {
        EXPECT_NEAR(glm::distance(v[i], v[i + 1]), 1.5f, EPSILON);
        EXPECT_NEAR(glm::distance(v[i + 1], v[i + 2]), 1.5f, EPSILON);
        EXPECT_NEAR(glm::distance(v[i + 2], v[i]), 1.5f, EPSILON);
    }
    // A copy, because the frames below change the mesh.
    const std::vector<glm::vec3> before = v;
    RunFrames(3);
    const std::vector<glm::vec3>& after = g.BackSeaMesh()->GetVertices();
    int moved = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_GE(after[i].y, -0.1f);
        EXPECT_LE(after[i].y, 0.9f);
        // The drift is along (1, -1) from the initial position, 0 to 0.6.
        const float d = after[i].x - g.initialVertsPos[i].x;
        EXPECT_NEAR(g.initialVertsPos[i].z - after[i].z, d, EPSILON);
        moved += after[i] != before[i] ? 1 : 0;
    }
    // Every vertex has to differ after three frames; a single one left in place fails the test.
    EXPECT_EQ(moved, static_cast<int>(after.size()));
}

TEST_F(GroundGeneratorTest, SeaSizesThatMakeNoTriangles)
{
    // A side of 1 is shorter than the triangle edge of 1.5, and 0 and -3 leave no extent at all.
    for (const char* size : {"[1, 30]", "[10, 0]", "[10, -3]"})
    {
        std::string description = GENERATOR;
        // 8 is the length of the text being replaced, so the rest of the description stays valid
        // JSON.
        description.replace(description.find("[10, 30]"), 8, size);
        GroundGenerator& g = Build(description);
        EXPECT_TRUE(g.BackSeaMesh()->GetVertices().empty()) << size;
        EXPECT_TRUE(g.initialVertsPos.empty()) << size;
        // Nothing is checked afterwards: animating an empty sea only has to return.
        g.GenerateBackSea(1.0f);
    }
}

TEST(MeshAssetTest, RefusesBrokenMeshesNamingTheField)
{
    struct Case
    {
        const char* json;
        const char* field;
    };
    // Each mesh breaks one rule: index 1 with a single vertex, a vertex of two numbers, two
    // indices where a triangle needs three, no colour for the one vertex, and no vertex list. The
    // position is part of the message: the bad index is the third, hence triangles[2].
    for (const Case& c : {Case{R"({"vertices": [[0,0,0]], "triangles": [0, 0, 1]})", "triangles[2]"},
                          Case{R"({"vertices": [[0,0]], "triangles": []})", "vertices[0]"},
                          Case{R"({"vertices": [[0,0,0]], "triangles": [0, 0]})", "three per triangle"},
                          Case{R"({"vertices": [[0,0,0]], "triangles": [], "colors": []})", "one colour per vertex"},
                          Case{R"({"triangles": []})", "\"vertices\""}})
    {
        const auto mesh = MeshAsset::FromJson(nlohmann::ordered_json::parse(c.json), "Ground/Bad");
        EXPECT_FALSE(mesh.Ok()) << c.json;
        // The message has to name the asset as well as the field, so that the broken one can be
        // found among many.
        EXPECT_NE(mesh.error.find("Ground/Bad"), std::string::npos) << mesh.error;
        EXPECT_NE(mesh.error.find(c.field), std::string::npos) << mesh.error;
    }
}

} // namespace
} // namespace game
