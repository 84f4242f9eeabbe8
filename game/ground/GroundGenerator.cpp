/*
 * Rewrites the ground meshes around a hole that can move, and animates a sea of separate
 * triangles. Creation resolves the scene objects by name, sorts the hole mesh's rim into four
 * quadrants and sizes both field meshes with zeros; real positions arrive only with the first
 * generation. Each generation reads the hole's current position, refills the existing buffers and
 * passes the mesh to its filter and collider. Outside callers can go through static methods, which
 * act on the latest generator and do nothing without one. The sea runs by itself in a routine
 * started at creation.
 */
#include "game/ground/GroundGenerator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/PerlinNoise.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "game/ground/MeshAsset.h"

namespace game
{

GroundGenerator* GroundGenerator::instance = nullptr;
bool GroundGenerator::stopVerticalMeshGen = false;

namespace
{

// Grid cells written around the open centre cell (1, 1), as (column, row).
constexpr int GRID_CELLS[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
// The corners of the centre cell, where the four rim fans close.
constexpr std::uint32_t CORNER_BOTTOM_LEFT = 5;
// Grid vertices are numbered 4 * column + row, so column 2, row 1 gives 9 and column 1, row 2
// gives 6. These constants must follow the layout GeneratePlaygroundPart writes.
constexpr std::uint32_t CORNER_BOTTOM_RIGHT = 9;
constexpr std::uint32_t CORNER_TOP_RIGHT = 10;
constexpr std::uint32_t CORNER_TOP_LEFT = 6;

// Compares coordinates exactly, so it drops repeated copies of one rim point but keeps two points
// that differ by a rounding error. The search is linear, which suits the short rim lists built
// once at creation.
void AppendUnique(std::vector<glm::vec3>& list, const glm::vec3& point)
{
    if (std::find(list.begin(), list.end(), point) == list.end())
        list.push_back(point);
}

} // namespace

void GroundGenerator::ReadFields(GroundGenerator& generator, base::FieldReader& fields)
{
    const std::string holeMeshPath = fields.RequiredString("holeMesh");
    // Loading is tried only while no field has failed, so a bad path is not reported a second time
    // as a load error.
    if (fields.Ok())
    {
        base::Result<std::shared_ptr<engine::Mesh>> mesh = MeshAsset::Load(holeMeshPath);
        generator.holeMesh = mesh ? std::move(*mesh.value) : nullptr;
        if (!mesh)
            fields.Fail("holeMesh", mesh.error);
    }
    generator.holeName = fields.RequiredString("hole");
    generator.firstGroundName = fields.String("firstGround", "First Ground");
    generator.secondGroundName = fields.String("secondGround", "Second Ground");
    generator.connectingPathName = fields.String("connectingPath", "Connecting Path");
    generator.backSeaName = fields.String("backSea", "Back Sea");
    // The generator's current values go in as the fallbacks, so the defaults are kept in one
    // place, the member initialisers.
    generator.backSeaSize = fields.Vec2("backSeaSize", generator.backSeaSize);
    generator.seaEdgeSize = fields.Float("seaEdgeSize", generator.seaEdgeSize);
    generator.seaSmooth = fields.Float("seaSmooth", generator.seaSmooth);
    generator.seaSmoothScale = fields.Float("seaSmoothScale", generator.seaSmoothScale);
    generator.seaAnimationSpeed = fields.Float("seaAnimationSpeed", generator.seaAnimationSpeed);
    // The sea is at most a few thousand triangles: a typo here must not make millions.
    if (generator.backSeaSize.x > 256.0f || generator.backSeaSize.y > 256.0f)
        fields.Fail("backSeaSize", "expected at most 256 cells each way");
    // Written as a negated comparison so that NaN is refused as well as zero and negative sizes.
    if (!(generator.seaEdgeSize > 0.0f))
        fields.Fail("seaEdgeSize", "must be above 0");
}

// The order matters: the mesh builders assign to filters that FindParts has looked up, and every
// later generation relies on holeHalf. No field geometry is generated here; that waits for
// InitPlayground or a direct call.
void GroundGenerator::OnCreate()
{
    instance = this;
    holeHalf = HOLE_DIAMETER * 0.5f;
    FindParts();
    InitGroundMesh();
    IntitBackSea();
}

void GroundGenerator::OnDestroy()
{
    // A newer generator may already have taken over the pointer, and destroying the older one must
    // not clear it.
    if (instance == this)
        instance = nullptr;
}

// A missing child or hole is logged and leaves null pointers, which the later code checks before
// use. The remaining parts then still work.
void GroundGenerator::FindParts()
{
    engine::SceneObject& object = GetSceneObject();
    const auto part = [&](const std::string& name) {
        engine::SceneObject* child = name.empty() ? nullptr : object.FindChild(name);
        if (!child)
            base::Log::Error("GroundGenerator: no child \"" + name + "\" under " + object.GetPath());
        return child;
    };
    const auto filterOf = [](engine::SceneObject* child) {
        return child ? child->GetComponent<engine::MeshFilter>() : nullptr;
    };
    const auto colliderOf = [](engine::SceneObject* child) {
        return child ? child->GetComponent<engine::MeshCollider>() : nullptr;
    };
    engine::SceneObject* first = part(firstGroundName);
    engine::SceneObject* second = part(secondGroundName);
    engine::SceneObject* path = part(connectingPathName);
    engine::SceneObject* sea = part(backSeaName);
    firstGroundMeshFilter = filterOf(first);
    firstGroundMeshCollider = colliderOf(first);
    secondGroundMeshFilter = filterOf(second);
    secondGroundMeshCollider = colliderOf(second);
    connectingPathMeshFilter = filterOf(path);
    connectingPathMeshCollider = colliderOf(path);
    backSeaMeshFilter = filterOf(sea);
    // The hole is looked up through the whole scene, not among this object's children as the
    // ground parts are.
    if (!holeName.empty())
    {
        if (engine::SceneObject* hole = engine::SceneObject::Find(holeName))
            holeTransform = &hole->GetTransform();
        else
            base::Log::Error("GroundGenerator: no hole object \"" + holeName + "\"");
    }
}

// Read afresh by each generation, so moving the hole's transform is enough before regenerating; no
// position is cached here.
glm::vec3 GroundGenerator::HolePosition() const
{
    return holeTransform ? holeTransform->GetPosition() : glm::vec3(0.0f);
}

// ---------------------------------------------------------------- fields

void GroundGenerator::InitGroundMesh()
{
    needRecalculateNormals = true;
    bottomLeftVerts.clear();
    bottomRightVerts.clear();
    topRightVerts.clear();
    topLeftVerts.clear();
    // Without a hole mesh both field meshes stay null, and GenerateFirstPlayground and
    // GenerateSecondPlayground return early on that. This is what lets GeneratePlaygroundPart
    // assert that the hole mesh exists.
    if (!holeMesh)
        return;
    for (const glm::vec3& p : holeMesh->GetVertices())
    {
        // Keeps the rim at y = 0 and drops the funnel's deeper vertices; a vertex at y = -0.2 is
        // skipped.
        if (p.y <= -RIM_TOLERANCE)
            continue;
        // The four tests overlap by the tolerance, so a point on an axis lands in two lists. For
        // example, (0, 0, -0.5) ends the bottom left list and starts the bottom right one, which
        // leaves no gap between their fans.
        if (p.x <= RIM_TOLERANCE && p.z <= RIM_TOLERANCE)
            AppendUnique(bottomLeftVerts, p);
        if (p.x >= -RIM_TOLERANCE && p.z <= RIM_TOLERANCE)
            AppendUnique(bottomRightVerts, p);
        if (p.x >= -RIM_TOLERANCE && p.z >= -RIM_TOLERANCE)
            AppendUnique(topRightVerts, p);
        if (p.x <= RIM_TOLERANCE && p.z >= -RIM_TOLERANCE)
            AppendUnique(topLeftVerts, p);
    }
    const auto ascending = [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; };
    const auto descending = [](const glm::vec3& a, const glm::vec3& b) { return a.x > b.x; };
    // Sorting by x alone is enough because x runs one way along a quarter circle. The bottom
    // quadrants go from left to right and the top ones from right to left, giving one continuous
    // walk round the rim. WriteFan needs this order to join neighbouring points and to keep its
    // triangles facing the same way as the grid's.
    std::stable_sort(bottomLeftVerts.begin(), bottomLeftVerts.end(), ascending);
    std::stable_sort(bottomRightVerts.begin(), bottomRightVerts.end(), ascending);
    std::stable_sort(topRightVerts.begin(), topRightVerts.end(), descending);
    std::stable_sort(topLeftVerts.begin(), topLeftVerts.end(), descending);

    const std::size_t rim = bottomLeftVerts.size() + bottomRightVerts.size() + topRightVerts.size() + topLeftVerts.size();
    const std::size_t holeVertices = holeMesh->GetVertices().size();
    const std::size_t vertexCount = holeVertices + rim + GRID_VERTICES;
    // A fan of k vertices has k - 1 triangles, so four non-empty fans need 3 * (rim - 4) indices.
    // Adding the grid's 48 gives 3 * rim + 36, plus the hole mesh's own indices.
    const std::size_t indexCount = 3 * rim + holeMesh->GetTriangles().size() + 36;
    // The throat takes the hole mesh's own colours; the ground around it stays the material's.
    std::vector<glm::vec4> colors(vertexCount, glm::vec4(1.0f));
    const std::vector<glm::vec4>& holeColors = holeMesh->GetColors();
    // The hole's vertices sit directly after the 16 grid vertices, so their colours start there
    // too. A hole mesh without colours leaves everything white.
    std::copy(holeColors.begin(), holeColors.end(), colors.begin() + GRID_VERTICES);
    for (std::shared_ptr<engine::Mesh>* field : {&firstGroundMesh, &secondGroundMesh})
    {
        *field = std::make_shared<engine::Mesh>(field == &firstGroundMesh ? "First Ground" : "Second Ground");
        (*field)->SetVertices(std::vector<glm::vec3>(vertexCount, glm::vec3(0.0f)));
        (*field)->SetTriangles(std::vector<std::uint32_t>(indexCount, 0u));
        (*field)->SetColors(colors);
        (*field)->MarkFrequentlyUpdated();
    }
    // Only the filters get the meshes here. The colliders receive them from Assign after a
    // generation, when the zeros have been replaced by real positions.
    if (firstGroundMeshFilter)
        firstGroundMeshFilter->SetSharedMesh(firstGroundMesh);
    if (secondGroundMeshFilter)
        secondGroundMeshFilter->SetSharedMesh(secondGroundMesh);
}

void GroundGenerator::InitPlayground()
{
    if (!instance)
        return;
    // The hole has to move before generating, because the meshes are cut around wherever its
    // transform stands at that moment.
    if (instance->holeTransform)
        instance->holeTransform->SetPosition(glm::vec3(PlaygroundCenter(), 0.0f, HOLE_INITIAL_OFFSET_Z));
    instance->GeneratePlayground();
}

// The flag is raised before each field because the first field's generation clears it. The last
// assignment leaves it raised, so the next field generated afterwards recomputes its normals too.
void GroundGenerator::GeneratePlayground()
{
    needRecalculateNormals = true;
    GenerateFirstPlayground(false);
    needRecalculateNormals = true;
    GenerateConnectingPath();
    needRecalculateNormals = true;
    // The hole starts on the first field, so the second needs no funnel. In a fresh mesh the
    // skipped vertices and indices are still zero and form only triangles without area.
    GenerateSecondPlayground(true);
    needRecalculateNormals = true;
}

void GroundGenerator::GenerateFirstPlayground(bool initialGeneration)
{
    if (!firstGroundMesh)
        return;
    GeneratePlaygroundPart(*firstGroundMesh, 0.0f, initialGeneration);
    Assign(firstGroundMesh, firstGroundMeshFilter, firstGroundMeshCollider);
}

void GroundGenerator::GenerateSecondPlayground(bool initialGeneration)
{
    if (!secondGroundMesh)
        return;
    GeneratePlaygroundPart(*secondGroundMesh, SECOND_FIELD_Z, initialGeneration);
    Assign(secondGroundMesh, secondGroundMeshFilter, secondGroundMeshCollider);
}

// Both setters run only when the mesh object differs, so regenerating every frame does not
// reassign a mesh already in place. Either component may be null.
void GroundGenerator::Assign(const std::shared_ptr<engine::Mesh>& mesh, engine::MeshFilter* filter,
                             engine::MeshCollider* collider)
{
    if (filter && filter->GetSharedMesh() != mesh)
        filter->SetSharedMesh(mesh);
    // The collider notices the mesh's new version before the next step and refits in place.
    if (collider && collider->GetSharedMesh() != mesh)
        collider->SetSharedMesh(mesh);
}

engine::Mesh& GroundGenerator::GeneratePlaygroundPart(engine::Mesh& mesh, float zOffset, bool initialGeneration)
{
    assert(holeMesh);
    const glm::vec3 hole = HolePosition();
    const float hh = holeHalf;
    const float top = zOffset + PLAYGROUND_HEIGHT;
    const auto clampZ = [&](float z) { return std::clamp(z, zOffset, top); };
    // With the hole at z = 0.6 the first field gets 0.1 and 1.1. In the second field both values
    // clamp to 15.5, so the centre cell has no depth and the cells beyond it cover the whole
    // field.
    const float zLo = clampZ(hole.z - hh);
    const float zHi = clampZ(hole.z + hh);
    std::vector<glm::vec3>& vertices = mesh.EditVertices();
    std::vector<std::uint32_t>& indices = mesh.EditTriangles();
    const std::vector<glm::vec3>& holeVertices = holeMesh->GetVertices();
    const std::vector<std::uint32_t>& holeIndices = holeMesh->GetTriangles();
    const std::size_t n = holeVertices.size();
    const std::size_t t = holeIndices.size();
    assert(vertices.size() >= GRID_VERTICES + n && indices.size() >= GRID_INDICES + t);

    // 1. The 4 × 4 grid: columns 0, the hole's two sides, the width; rows the near edge, the hole's
    // clamped near and far sides, the far edge.
    const float columns[4] = {0.0f, hole.x - hh, hole.x + hh, PLAYGROUND_WIDTH};
    const float rows[4] = {zOffset, zLo, zHi, top};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            vertices[static_cast<std::size_t>(4 * column + row)] = glm::vec3(columns[column], 0.0f, rows[row]);
    // 2. Eight cells round the open centre.
    std::size_t index = 0;
    // Eight cells of two triangles fill exactly the 48 indices reserved by GRID_INDICES. Cell (0,
    // 0) gives 0, 1, 4 and 1, 5, 4.
    for (const auto& cell : GRID_CELLS)
    {
        const std::uint32_t a = static_cast<std::uint32_t>(4 * cell[0] + cell[1]);
        const std::uint32_t b = a + 4;
        for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b})
            indices[index++] = i;
    }
    // 3. The hole mesh fills the centre.
    if (!initialGeneration || stopVerticalMeshGen)
    {
        // The funnel moves as a whole and is not clamped to the field, unlike the rim points in
        // WriteFan.
        for (std::size_t k = 0; k < n; ++k)
            vertices[GRID_VERTICES + k] = stopVerticalMeshGen ? glm::vec3(0.0f) : holeVertices[k] + hole;
        for (std::size_t j = 0; j < t; ++j)
            indices[GRID_INDICES + j] = holeIndices[j] + GRID_VERTICES;
    }
    // 4. Four fans join the circular rim to the square's corners.
    std::size_t vertex = GRID_VERTICES + n;
    // Set explicitly rather than carried on from the grid, because an initial generation skips the
    // hole block yet the fans must still land behind its reserved space.
    index = GRID_INDICES + t;
    // The four calls share the two write positions and must keep this order: the buffers are
    // packed by it and GetGroundPointForAroundHoleTriange counts triangles by it.
    WriteFan(mesh, bottomLeftVerts, hole, zOffset, top, CORNER_BOTTOM_LEFT, vertex, index);
    WriteFan(mesh, bottomRightVerts, hole, zOffset, top, CORNER_BOTTOM_RIGHT, vertex, index);
    WriteFan(mesh, topRightVerts, hole, zOffset, top, CORNER_TOP_RIGHT, vertex, index);
    WriteFan(mesh, topLeftVerts, hole, zOffset, top, CORNER_TOP_LEFT, vertex, index);
    // 5. Stored in place; normals and bounds only when asked.
    mesh.MarkChanged();
    if (needRecalculateNormals)
    {
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        needRecalculateNormals = false;
    }
    return mesh;
}

void GroundGenerator::WriteFan(engine::Mesh& mesh, const std::vector<glm::vec3>& rim, const glm::vec3& hole,
                               float zMin, float zMax, std::uint32_t corner, std::size_t& vertex,
                               std::size_t& index) const
{
    std::vector<glm::vec3>& vertices = mesh.EditVertices();
    std::vector<std::uint32_t>& indices = mesh.EditTriangles();
    for (std::size_t m = 0; m < rim.size(); ++m, ++vertex)
    {
        glm::vec3 point = rim[m] + hole;
        // Flattens the part of the rim beyond the field onto its edge, matching the clamped grid
        // rows. With the hole at z = 9.3, a rim point at 9.8 in the first field is pulled back to
        // 9.5.
        point.z = std::clamp(point.z, zMin, zMax);
        vertices[vertex] = point;
        // The first vertex only opens the fan, so five rim vertices yield four triangles. The loop
        // still advances the vertex position.
        if (m == 0)
            continue;
        const std::uint32_t v = static_cast<std::uint32_t>(vertex);
        indices[index++] = v - 1;
        indices[index++] = v;
        indices[index++] = corner;
    }
}

// Each fan has one triangle fewer than its rim list has vertices. With five vertices per quadrant,
// triangles 0 to 3 give 5, 4 to 7 give 9, 8 to 11 give 10 and the rest give 6. The index is not
// range checked: anything past the end also gives 6.
int GroundGenerator::GetGroundPointForAroundHoleTriange(int triangleIndex) const
{
    const int bl = static_cast<int>(bottomLeftVerts.size());
    const int br = static_cast<int>(bottomRightVerts.size());
    const int tr = static_cast<int>(topRightVerts.size());
    if (triangleIndex < bl - 1)
        return static_cast<int>(CORNER_BOTTOM_LEFT);
    if (triangleIndex < bl + br - 2)
        return static_cast<int>(CORNER_BOTTOM_RIGHT);
    if (triangleIndex < bl + br - 2 + tr - 1)
        return static_cast<int>(CORNER_TOP_RIGHT);
    return static_cast<int>(CORNER_TOP_LEFT);
}

// One request serves one field, since whichever is generated next clears the flag. Refreshing both
// takes a request before each.
void GroundGenerator::RecalculateNormals()
{
    if (instance)
        instance->needRecalculateNormals = true;
}

// ---------------------------------------------------------------- path

void GroundGenerator::GenerateConnectingPath()
{
    const glm::vec3 hole = HolePosition();
    // The path keeps to the fields' centre line, x from 2.25 to 3.25, and does not follow the hole
    // sideways; only its opening follows the hole along z.
    const float l = PlaygroundCenter() - holeHalf;
    const float r = PlaygroundCenter() + holeHalf;
    const auto c = [](float z) { return std::clamp(z, PLAYGROUND_HEIGHT, SECOND_FIELD_Z); };
    // A hole at z = 12 opens the path from 11.5 to 12.5. With the hole on the first field both
    // values clamp to 9.5, so the near piece has no depth and the far one covers the whole gap.
    const float zLo = c(hole.z - holeHalf);
    const float zHi = c(hole.z + holeHalf);
    if (!connectingPathMesh)
    {
        connectingPathMesh = std::make_shared<engine::Mesh>("Connecting Path");
        connectingPathMesh->MarkFrequentlyUpdated();
    }
    // Rebuilt in place: the layout never changes, so the collider refits instead of rebuilding.
    connectingPathMesh->SetVertices({{l, 0.0f, PLAYGROUND_HEIGHT},
                                     {l, 0.0f, zLo},
                                     {l, 0.0f, zHi},
                                     {l, 0.0f, SECOND_FIELD_Z},
                                     {r, 0.0f, PLAYGROUND_HEIGHT},
                                     {r, 0.0f, zLo},
                                     {r, 0.0f, zHi},
                                     {r, 0.0f, SECOND_FIELD_Z}});
    // Vertices 0 to 3 run along the left side and 4 to 7 along the right. The two quads leave out
    // the stretch between 1, 5 and 2, 6, which is the opening.
    connectingPathMesh->SetTriangles({0, 1, 4, 1, 5, 4, 2, 3, 6, 3, 7, 6});
    connectingPathMesh->RecalculateNormals();
    connectingPathMesh->RecalculateBounds();
    Assign(connectingPathMesh, connectingPathMeshFilter, connectingPathMeshCollider);
}

void GroundGenerator::UpdateConnectingPath()
{
    if (instance)
        instance->GenerateConnectingPath();
}

// ---------------------------------------------------------------- sea

void GroundGenerator::IntitBackSea()
{
    seaRendererHeight = backSeaMeshFilter ? backSeaMeshFilter->GetSceneObject().GetTransform().GetPosition().y : 0.0f;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    if (backSeaSize.y > 0.0f)
    {
        const float e = seaEdgeSize;
        // The height of an equilateral triangle and so the depth of a row: about 1.3 for an edge
        // of 1.5.
        const float a = std::sqrt(e * e - (e * 0.5f) * (e * 0.5f));
        glm::vec3 origin(0.0f);
        float shift = 1.0f;
        int row = 0;
        // Every triangle gets its own three vertices, so RecalculateNormals cannot blend normals
        // across edges and the facets stay flat.
        const auto triangle = [&](const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
            for (const glm::vec3& p : {p0, p1, p2})
            {
                indices.push_back(static_cast<std::uint32_t>(vertices.size()));
                vertices.push_back(p);
            }
        };
        do
        {
            for (int h = 0; static_cast<float>(h) < backSeaSize.x; ++h)
            {
                // The last column and row produce nothing, so the default 10 by 30 gives 9 * 29
                // cells, 522 triangles and 1566 vertices.
                if (!(static_cast<float>(h) < backSeaSize.x - 1.0f && static_cast<float>(row) < backSeaSize.y - 1.0f))
                    continue;
                const glm::vec3 o = origin + glm::vec3(static_cast<float>(h) * e, 0.0f, 0.0f);
                if (shift > 0.0f)
                {
                    triangle(o, o + glm::vec3(e * 0.5f, 0.0f, a), o + glm::vec3(e, 0.0f, 0.0f));
                    triangle(o + glm::vec3(e, 0.0f, 0.0f), o + glm::vec3(e * 0.5f, 0.0f, a),
                             o + glm::vec3(e * 1.5f, 0.0f, a));
                }
                else
                {
                    // Odd rows start half an edge to the right and lean back to the left, so their
                    // lower edge meets the upper edge of the row before.
                    triangle(o, o + glm::vec3(-e * 0.5f, 0.0f, a), o + glm::vec3(e * 0.5f, 0.0f, a));
                    triangle(o, o + glm::vec3(e * 0.5f, 0.0f, a), o + glm::vec3(e, 0.0f, 0.0f));
                }
            }
            // The sideways shift alternates in sign, so the rows zigzag instead of drifting into a
            // slanted sheet.
            origin += glm::vec3(shift * e * 0.5f, 0.0f, a);
            ++row;
            shift = -shift;
        } while (backSeaSize.y > static_cast<float>(row));
    }
    // Must be copied before the vertices are moved into the mesh; GenerateBackSea displaces from
    // these rest positions.
    initialVertsPos = vertices;
    backSeaMesh = std::make_shared<engine::Mesh>("Back Sea");
    backSeaMesh->MarkFrequentlyUpdated();
    backSeaMesh->SetVertices(std::move(vertices));
    backSeaMesh->SetTriangles(std::move(indices));
    backSeaMesh->RecalculateNormals();
    backSeaMesh->RecalculateBounds();
    if (backSeaMeshFilter)
        backSeaMeshFilter->SetSharedMesh(backSeaMesh);
    StartRoutine(BackSeaAnimation());
}

// Waits before the first step, so the sea is shown flat until the next frame. The offset grows
// with elapsed time, which keeps the wave speed independent of the frame rate, and the speed is
// read anew each time.
engine::Routine GroundGenerator::BackSeaAnimation()
{
    float offset = 0.0f;
    for (;;)
    {
        co_await engine::NextFrame{};
        offset += seaAnimationSpeed * engine::Time::DeltaTime();
        GenerateBackSea(offset);
    }
}

void GroundGenerator::GenerateBackSea(float offset)
{
    if (!backSeaMesh)
        return;
    std::vector<glm::vec3>& vertices = backSeaMesh->EditVertices();
    // Normals first, from the positions the mesh still holds (the previous step's): the light lags
    // the waves by one frame, which nobody sees, and the new positions are written only once.
    backSeaMesh->RecalculateNormals();
    for (std::size_t i = 0; i < vertices.size() && i < initialVertsPos.size(); ++i)
    {
        const glm::vec3& p = vertices[i];
        // The noise is sampled at the vertex's present, already displaced position. Corners at the
        // same spot get the same displacement, so the separate triangles stay joined. The two
        // samples move through the noise in opposite directions, which keeps height and sideways
        // sway from moving in step.
        const float y = engine::PerlinNoise::Sample(p.x * seaSmooth + offset, p.z * seaSmooth + offset) * seaSmoothScale;
        const float d =
            engine::PerlinNoise::Sample(p.x * seaSmooth - 0.3f * offset, p.z * seaSmooth - 0.3f * offset) * 0.6f;
        // Displacing from the rest position keeps the sway from adding up frame after frame.
        vertices[i] = glm::vec3(initialVertsPos[i].x + d, y, initialVertsPos[i].z - d);
    }
    backSeaMesh->MarkChanged();
}

} // namespace game
