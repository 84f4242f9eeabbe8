#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/HullCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"

namespace engine
{

/// The collider's own copy of a triangle surface (scale applied), which the simulation's mesh
/// interface points at; refits write into it in place.
struct MeshCollider::TriangleCopy
{
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> view;
};

namespace
{
bool IndicesValid(const std::vector<std::uint32_t>& indices, std::size_t vertexCount)
{
    if (indices.size() % 3 != 0)
        return false;
    for (std::uint32_t index : indices)
        if (index >= vertexCount)
            return false;
    return true;
}
} // namespace

MeshCollider::MeshCollider() = default;

// The shape points into `triangles`: take it out of the simulation before the copy goes.
MeshCollider::~MeshCollider() { ReleaseFromPhysics(); }

void MeshCollider::ReadFields(MeshCollider& collider, FieldReader& fields)
{
    collider.SetConvex(fields.Bool("convex", collider.convex));
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> value)
{
    if (value == mesh)
        return;
    mesh = std::move(value);
    MarkShapeChanged();
}

void MeshCollider::SetConvex(bool value)
{
    if (value == convex)
        return;
    convex = value;
    RequestSync();
}

bool MeshCollider::NeedsNewShape() const
{
    return Collider::NeedsNewShape() || mesh.get() != builtMesh || convex != builtConvex;
}

Bounds MeshCollider::GetLocalBounds() const
{
    if (!mesh)
        return {};
    if (boundsMesh != mesh.get() || boundsVersion != mesh->GetVersion())
    {
        const std::vector<glm::vec3>& vertices = mesh->GetVertices();
        localBounds = {};
        if (!vertices.empty())
        {
            glm::vec3 lo = vertices.front();
            glm::vec3 hi = vertices.front();
            for (const glm::vec3& v : vertices)
            {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            localBounds = Bounds::FromMinMax(lo, hi);
        }
        boundsMesh = mesh.get();
        boundsVersion = mesh->GetVersion();
    }
    return localBounds;
}

Bounds MeshCollider::GetBounds() const
{
    if (!mesh || mesh->GetVertices().empty())
        return {GetTransform().GetPosition(), glm::vec3(0.0f)};
    return Collider::GetBounds();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale, bool partOfBody,
                                                            PhysicsWorld& physics)
{
    triangles.reset();
    triangleShape = nullptr;
    builtMesh = mesh.get();
    builtVersion = mesh ? mesh->GetVersion() : 0;
    builtConvex = convex;
    builtShapeScale = scale;
    if (!mesh)
        return nullptr;

    if (convex || partOfBody)
    {
        // Moving triangle surfaces collide poorly with each other: a body's mesh collides as its hull.
        const HullCache::Hull& hull = physics.GetHullCache().Get(mesh, scale);
        if (hull.points.empty())
            return nullptr;
        auto shape = std::make_unique<btConvexHullShape>(&hull.points[0].x, static_cast<int>(hull.points.size()),
                                                         static_cast<int>(sizeof(glm::vec3)));
        shape->setMargin(hull.margin);
        if (hull.faces)
            shape->setPolyhedralFeatures(const_cast<btConvexPolyhedron&>(*hull.faces)); // copies them
        return shape;
    }

    const std::vector<glm::vec3>& vertices = mesh->GetVertices();
    const std::vector<std::uint32_t>& indices = mesh->GetTriangles();
    if (indices.empty())
        return nullptr;
    if (!IndicesValid(indices, vertices.size()))
    {
        Log::Error("MeshCollider: mesh \"" + mesh->GetName() + "\" on " + GetSceneObject().GetName() +
                   " has triangle indices outside its vertices; it does not collide");
        return nullptr;
    }
    triangles = std::make_unique<TriangleCopy>();
    triangles->vertices.reserve(vertices.size());
    for (const glm::vec3& v : vertices)
        triangles->vertices.push_back(v * scale);
    triangles->indices = indices;
    triangles->view = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), reinterpret_cast<int*>(triangles->indices.data()),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(triangles->vertices.size()),
        &triangles->vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles->view.get(), true);
    triangleShape = shape.get();
    return shape;
}

MeshCollider::MeshChange MeshCollider::TakeUpMeshChange()
{
    if (!mesh || mesh.get() != builtMesh)
        return mesh.get() == builtMesh ? MeshChange::None : MeshChange::NeedsRebuild;
    const std::uint64_t version = mesh->GetVersion();
    if (version == builtVersion)
        return MeshChange::None;
    builtVersion = version;
    const std::vector<glm::vec3>& vertices = mesh->GetVertices();
    const std::vector<std::uint32_t>& indices = mesh->GetTriangles();
    if (!triangleShape || vertices.size() != triangles->vertices.size() || indices.size() != triangles->indices.size())
        return MeshChange::NeedsRebuild;
    if (!IndicesValid(indices, vertices.size()))
        return MeshChange::NeedsRebuild; // the rebuild reports it and drops the surface

    // Same layout: write the new surface into the copy the tree reads, and refit the tree.
    bool changed = false;
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        const glm::vec3 v = vertices[i] * builtShapeScale;
        if (v != triangles->vertices[i])
        {
            triangles->vertices[i] = v;
            changed = true;
        }
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        if (indices[i] != triangles->indices[i])
        {
            triangles->indices[i] = indices[i];
            changed = true;
        }
    }
    if (!changed)
        return MeshChange::None;
    triangleShape->refitTree(bullet::ToBullet(lo), bullet::ToBullet(hi));
    return MeshChange::Refitted;
}

} // namespace engine
