#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/ground/GroundMesh.h"

namespace engine
{
class Material;
class Mesh;
class MeshCollider;
class MeshFilter;
class MeshRenderer;
} // namespace engine

namespace game
{

/// One piece of the ground on its own scene object: draws the piece's surface and collides with the
/// surface extruded downwards, so props rest on it and fall through wherever it leaves a gap. The
/// geometry comes from GroundMesh; this component hands it to a mesh renderer and a triangle mesh
/// collider on the ground layer.
class GroundMeshBehavior : public engine::Component
{
public:
    /// The layer the ground draws and collides on.
    static constexpr int GROUND_LAYER = 6;

    /// A component for one of the eight pieces.
    explicit GroundMeshBehavior(GroundPiece piece);

    /// Marks both meshes as rebuilt every frame when `dynamic` (the pieces round the hole), and draws
    /// with `material`, the ground's shared material.
    void Init(bool dynamic, std::shared_ptr<engine::Material> material);

    /// Replaces the surface with these vertices and triangles and rebuilds the collider from them.
    void Set(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& triangles);
    /// Builds this outer strip for an inner square of `halfSize`.
    void BuildStrip(const glm::vec2& halfSize);
    /// Rebuilds this quadrant piece round the hole (see GroundMesh::BuildQuadrant).
    void BuildAroundHole(const glm::vec2& halfSize, const glm::vec3& holePosition, float holeRadius,
                         int holeResolution);

    GroundPiece Piece() const { return geometry.Piece(); }
    /// The piece's geometry as last built.
    const GroundMesh& Geometry() const { return geometry; }
    /// The render mesh (shared with the filter) and the collider's mesh (shared with the collider).
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh; }
    const std::shared_ptr<engine::Mesh>& GetColliderMesh() const { return colliderMesh; }
    engine::MeshRenderer* GetMeshRenderer() const { return meshRenderer; }
    engine::MeshFilter* GetMeshFilter() const { return meshFilter; }
    engine::MeshCollider* GetMeshCollider() const { return meshCollider; }

protected:
    void OnCreate() override;

private:
    // Copies the geometry's lists into the two meshes and makes the collider take them up.
    void Upload();

    GroundMesh geometry;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    engine::MeshCollider* meshCollider = nullptr;
    std::shared_ptr<engine::Mesh> colliderMesh;
};

} // namespace game
