#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Mesh;
class MeshCollider;
class MeshFilter;
class Transform;
} // namespace engine

namespace game
{

/// Builds the playground's ground: two rectangular fields (5.5 wide, 9.5 deep) one behind the other
/// with a 6-unit gap, a connecting path as wide as the hole between them, and a low-poly sea behind
/// them, flat-shaded and moved by Perlin noise.
///
/// Each field is a 4 × 4 vertex grid whose centre cell is the hole's square: the authored hole mesh (a
/// funnel of diameter 1, rim at y = 0) fills that square and four triangle fans join its circular rim
/// to the square's corners. A field the hole is not on gets a centre cell of zero depth at its near or
/// far edge, so it is closed. The field meshes are refilled in place with a fixed layout, so that they
/// can follow a moving hole every frame for the price of a few hundred vertex writes; normals and
/// bounds are recomputed only when asked (RecalculateNormals).
///
/// World axes: x right, z away from the camera, y up; the fields lie in y = 0, x 0..5.5; the first
/// field spans z 0..9.5, the path 9.5..15.5, the second field 15.5..25.
///
/// Template fields (all names of children of this object unless said otherwise):
///     {"type": "GroundGenerator", "holeMesh": "Ground/HoleMesh", "hole": "Playground Hole",
///      "firstGround": "First Ground", "secondGround": "Second Ground",
///      "connectingPath": "Connecting Path", "backSea": "Back Sea",
///      "backSeaSize": [10, 30], "seaEdgeSize": 1.5,
///      "seaSmooth": 0.25, "seaSmoothScale": 0.8, "seaAnimationSpeed": 0.5}
/// "hole" is the path of the scene object whose transform places the hole; each ground child carries a
/// MeshFilter and a MeshCollider, the sea child a MeshFilter.
class GroundGenerator : public engine::Component
{
public:
    /// The last generator created; null once it is destroyed.
    static GroundGenerator* instance;
    /// When set, field generation collapses the hole mesh's vertices to the origin instead of placing
    /// them (a debugging switch; nothing in the game sets it).
    static bool stopVerticalMeshGen;

    static constexpr float PLAYGROUND_WIDTH = 5.5f;
    static constexpr float PLAYGROUND_HEIGHT = 9.5f;
    /// The gap between the two fields along z.
    static constexpr float GROUNDS_OFFSET = 6.0f;
    static constexpr float HOLE_INITIAL_OFFSET_Z = 0.6f;
    static constexpr float HOLE_DIAMETER = 1.0f;
    /// Where the second field starts along z (height + gap).
    static constexpr float SECOND_FIELD_Z = PLAYGROUND_HEIGHT + GROUNDS_OFFSET;
    /// Rim vertices are those of the hole mesh above this height; quadrant tests allow this much.
    static constexpr float RIM_TOLERANCE = 0.01f;
    /// Grid vertices and grid triangle indices at the start of every field mesh.
    static constexpr int GRID_VERTICES = 16;
    static constexpr int GRID_INDICES = 48;

    /// Sea grid size: cells across (x) and rows (z).
    glm::vec2 backSeaSize{10.0f, 30.0f};
    /// Side of the sea's equilateral triangles.
    float seaEdgeSize = 1.5f;
    /// Noise frequency, wave height and noise offset per second of the sea.
    float seaSmooth = 0.25f;
    float seaSmoothScale = 0.8f;
    float seaAnimationSpeed = 0.5f;

    engine::MeshFilter* firstGroundMeshFilter = nullptr;
    engine::MeshCollider* firstGroundMeshCollider = nullptr;
    engine::MeshFilter* secondGroundMeshFilter = nullptr;
    engine::MeshCollider* secondGroundMeshCollider = nullptr;
    engine::MeshFilter* connectingPathMeshFilter = nullptr;
    engine::MeshCollider* connectingPathMeshCollider = nullptr;
    engine::MeshFilter* backSeaMeshFilter = nullptr;
    /// The authored hole mesh in model space: rim centred on the origin at y ≈ 0, rim radius 0.5.
    std::shared_ptr<const engine::Mesh> holeMesh;
    /// The transform whose world position places the hole.
    engine::Transform* holeTransform = nullptr;

    /// The hole mesh's rim vertices of each quadrant (model space), sorted so that the rim is walked
    /// left → bottom → right → top → left. Neighbouring quadrants share the vertex on their axis.
    std::vector<glm::vec3> bottomLeftVerts;
    std::vector<glm::vec3> bottomRightVerts;
    std::vector<glm::vec3> topRightVerts;
    std::vector<glm::vec3> topLeftVerts;
    /// The sea's vertices as first built.
    std::vector<glm::vec3> initialVertsPos;
    /// The next field generation recomputes normals and bounds (and clears this).
    bool needRecalculateNormals = true;
    /// Half the hole's width (0.5 from creation).
    float holeHalf = 0.0f;
    /// The sea object's world height at creation.
    float seaRendererHeight = 0.0f;

    /// The fields' centre along x: half the width.
    static float PlaygroundCenter() { return PLAYGROUND_WIDTH * 0.5f; }

    /// Moves the hole to its start (2.75, 0, 0.6) and generates both fields and the path.
    static void InitPlayground();
    /// Generates the first field, the path and the second field (the second as an initial generation,
    /// which leaves its hole vertices as they are), recomputing normals for each.
    void GeneratePlayground();
    /// Refills the first field around the hole and hands it to its filter and collider.
    void GenerateFirstPlayground(bool initialGeneration);
    /// The same for the second field (z offset SECOND_FIELD_Z).
    void GenerateSecondPlayground(bool initialGeneration);
    /// Refills `mesh`, a field whose near edge lies at `zOffset`, around the hole. An initial
    /// generation leaves the hole mesh's vertices and indices as they are. Cost: one pass over the
    /// mesh's vertices, no allocation; normals and bounds only when needRecalculateNormals.
    engine::Mesh& GeneratePlaygroundPart(engine::Mesh& mesh, float zOffset, bool initialGeneration);
    /// Builds the path between the fields, open where the hole stands.
    void GenerateConnectingPath();
    /// GenerateConnectingPath on the instance.
    static void UpdateConnectingPath();
    /// Asks the next field generation of the instance to recompute normals and bounds.
    static void RecalculateNormals();
    /// Does nothing: the fields are regenerated by whoever moves the hole.
    static void UpdateGround() {}
    /// The grid vertex (5, 9, 10 or 6: the square's corners) that rim fan triangle `triangleIndex`,
    /// counted over all four fans, closes on.
    int GetGroundPointForAroundHoleTriange(int triangleIndex) const;

    /// Builds the rim sets and sizes both field meshes (called at creation).
    void InitGroundMesh();
    /// Builds the sea grid and starts its animation (called at creation).
    void IntitBackSea();
    /// One step of the sea's animation at noise offset `offset`. Cost: two noise samples per sea vertex
    /// and a normal recomputation.
    void GenerateBackSea(float offset);
    /// The sea's animation: a routine that steps the sea on every frame while the generator lives.
    engine::Routine BackSeaAnimation();

    /// The generated meshes (shared with the filters and colliders).
    const std::shared_ptr<engine::Mesh>& FirstGroundMesh() const { return firstGroundMesh; }
    const std::shared_ptr<engine::Mesh>& SecondGroundMesh() const { return secondGroundMesh; }
    const std::shared_ptr<engine::Mesh>& ConnectingPathMesh() const { return connectingPathMesh; }
    const std::shared_ptr<engine::Mesh>& BackSeaMesh() const { return backSeaMesh; }

    /// Reads the template fields (see the class comment); a hole mesh that cannot be loaded is refused.
    static void ReadFields(GroundGenerator& generator, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Finds the authored children and the hole by the names the template gave.
    void FindParts();
    // Hands a regenerated field to its filter and collider.
    static void Assign(const std::shared_ptr<engine::Mesh>& mesh, engine::MeshFilter* filter,
                       engine::MeshCollider* collider);
    // The hole's world position (the origin without a hole).
    glm::vec3 HolePosition() const;
    // Writes one rim fan: the quadrant's vertices from `vertex` on, a triangle to `corner` for each
    // vertex after the first. Advances both write positions.
    void WriteFan(engine::Mesh& mesh, const std::vector<glm::vec3>& rim, const glm::vec3& hole, float zMin,
                  float zMax, std::uint32_t corner, std::size_t& vertex, std::size_t& index) const;

    std::string holeName;
    std::string firstGroundName;
    std::string secondGroundName;
    std::string connectingPathName;
    std::string backSeaName;
    std::shared_ptr<engine::Mesh> firstGroundMesh;
    std::shared_ptr<engine::Mesh> secondGroundMesh;
    std::shared_ptr<engine::Mesh> connectingPathMesh;
    std::shared_ptr<engine::Mesh> backSeaMesh;
};

} // namespace game
