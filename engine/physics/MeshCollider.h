#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Mesh;

/// Collides with a mesh: as its convex hull when `convex` is set or when the collider belongs to
/// a rigid body (moving props), otherwise as the triangle surface itself (static ground pieces).
///
/// The collider follows its mesh: before each step it compares Mesh::GetVersion() with what it
/// took up. A static triangle surface whose vertex and triangle counts stayed the same is refitted
/// in place (no new shape, nothing allocated), so meshes rebuilt every frame stay cheap; other
/// changes build a new shape. Hulls are shared by every collider of the same mesh and scale.
class MeshCollider : public Collider
{
public:
    MeshCollider();
    ~MeshCollider() override;

    /// Reads "convex" from a template entry. The mesh is given by code (SetSharedMesh); without one,
    /// the collider takes its object's MeshFilter mesh when it is created.
    static void ReadFields(MeshCollider& collider, base::FieldReader& fields);

    /// The mesh to collide with (shared with whoever edits it); null collides with nothing.
    const std::shared_ptr<Mesh>& GetSharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> value);
    /// Whether the mesh collides as its hull.
    bool IsConvex() const { return convex; }
    /// Switches between hull and triangle surface. Cheap: the shape is looked at once before the
    /// next step, so switching on and off again within a frame only makes the collider take up
    /// its mesh's latest change.
    void SetConvex(bool value);

    /// See Collider::GetBounds.
    Bounds GetBounds() const override;

protected:
    void OnCreate() override;
    // See Collider.
    Bounds GetLocalBounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool partOfBody,
                                                  PhysicsWorld& physics) override;
    bool NeedsNewShape() const override;
    MeshCollider* AsMeshCollider() override { return this; }

private:
    friend class PhysicsWorld;
    struct TriangleCopy;
    struct Surface;

    /// What TakeUpMeshChange found.
    enum class MeshChange
    {
        None,
        Refitted,
        NeedsRebuild,
    };
    /// Compares the mesh with the built shape and refits a triangle surface in place when the
    /// layout is the same. Called by the physics world before each step while simulated.
    MeshChange TakeUpMeshChange();
    /// True when the built triangle surface passes within `tolerance` of a point in the collider's
    /// frame; `triangleHint` is the triangle a contact was made with (tried first) or -1.
    bool IsOnSurface(const glm::vec3& point, int triangleHint, float tolerance) const;

    std::shared_ptr<Mesh> mesh;
    bool convex = false;

    // What the built shape was made from.
    const Mesh* builtMesh = nullptr;
    std::uint64_t builtVersion = 0;
    bool builtConvex = false;
    glm::vec3 builtShapeScale{1.0f};
    std::unique_ptr<TriangleCopy> triangles;
    Surface* triangleShape = nullptr; // owned by the shape holder (Collider)
    bool reportedBadIndices = false;

    // Local bounds of the mesh, computed again only when the mesh changed.
    mutable const Mesh* boundsMesh = nullptr;
    mutable std::uint64_t boundsVersion = 0;
    mutable Bounds localBounds;
};

} // namespace engine
