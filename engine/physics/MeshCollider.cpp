#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/HullCache.h"
#include "engine/physics/PhysicsWorld.h"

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
constexpr std::size_t SMALL_SURFACE_TRIANGLES = 64;

// Whether a triangle and a box (centre, half size) meet: separating axes of the box, the
// triangle's plane and the nine edge-by-axis crosses.
bool TriangleMeetsBox(const btVector3* corners, const btVector3& center, const btVector3& half)
{
    const btVector3 v[3] = {corners[0] - center, corners[1] - center, corners[2] - center};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::min({v[0][axis], v[1][axis], v[2][axis]}) > half[axis] ||
            std::max({v[0][axis], v[1][axis], v[2][axis]}) < -half[axis])
            return false;
    }
    const btVector3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    const btVector3 normal = edges[0].cross(edges[1]);
    if (std::abs(normal.dot(v[0])) > half.dot(normal.absolute()))
        return false;
    const btVector3 units[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    for (const btVector3& edge : edges)
    {
        for (const btVector3& unit : units)
        {
            const btVector3 a = unit.cross(edge);
            const btScalar p0 = a.dot(v[0]);
            const btScalar p1 = a.dot(v[1]);
            const btScalar p2 = a.dot(v[2]);
            const btScalar r = half.dot(a.absolute());
            if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r)
                return false;
        }
    }
    return true;
}

// Passes on only the triangles that really meet the box the caller asked about.
struct TrianglesInBox : btTriangleCallback
{
    TrianglesInBox(btTriangleCallback& target, const btVector3& lo, const btVector3& hi)
        : inner(target), center((lo + hi) * 0.5f), half((hi - lo) * 0.5f)
    {
    }
    void processTriangle(btVector3* corners, int part, int index) override
    {
        if (TriangleMeetsBox(corners, center, half))
            inner.processTriangle(corners, part, index);
    }
    btTriangleCallback& inner;
    btVector3 center;
    btVector3 half;
};
} // namespace

/// A triangle surface whose tree is refitted in place. Its box is set from the vertices the caller
/// has just copied, instead of being searched out of the tree again.
///
/// The tree finds triangles by their boxes; long thin triangles (a fan over a ground piece) have
/// boxes far larger than themselves, so each is checked against the query box exactly before the
/// costly contact test runs on it.
struct MeshCollider::Surface : btBvhTriangleMeshShape
{
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;

    void Refit(const btVector3& lo, const btVector3& hi)
    {
        getOptimizedBvh()->refit(m_meshInterface, lo, hi);
        const btVector3 margin(getMargin(), getMargin(), getMargin());
        m_localAabbMin = lo - margin;
        m_localAabbMax = hi + margin;
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& lo, const btVector3& hi) const override
    {
        TrianglesInBox filter(*callback, lo, hi);
        btBvhTriangleMeshShape::processAllTriangles(&filter, lo, hi);
    }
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
// Squared distance from a point to a triangle (closest point by regions).
float DistanceSquaredToTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    auto squared = [&p](const glm::vec3& q) { return glm::dot(p - q, p - q); };
    if (d1 <= 0.0f && d2 <= 0.0f)
        return squared(a);
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return squared(b);
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f && d1 - d3 > 0.0f)
        return squared(a + ab * (d1 / (d1 - d3)));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return squared(c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f && d2 - d6 > 0.0f)
        return squared(a + ac * (d2 / (d2 - d6)));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f && (d4 - d3) + (d5 - d6) > 0.0f)
        return squared(b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))));
    const float sum = va + vb + vc;
    if (!(sum > 0.0f))
    {
        // A degenerate triangle: the nearest of its corners will do.
        return std::min({squared(a), squared(b), squared(c)});
    }
    return squared(a + ab * (vb / sum) + ac * (vc / sum));
}

// Finds whether any triangle of a surface passes near a point.
struct NearestTriangle : btTriangleCallback
{
    explicit NearestTriangle(const glm::vec3& at) : point(at) {}
    void processTriangle(btVector3* corners, int /*part*/, int /*index*/) override
    {
        best = std::min(best, DistanceSquaredToTriangle(point, bullet::ToGlm(corners[0]), bullet::ToGlm(corners[1]), bullet::ToGlm(corners[2])));
    }
    glm::vec3 point;
    float best = std::numeric_limits<float>::max();
};

} // namespace

MeshCollider::MeshCollider() = default;

// The shape points into `triangles`: take it out of the simulation before the copy goes.
MeshCollider::~MeshCollider() { ReleaseFromPhysics(); }

void MeshCollider::ReadFields(MeshCollider& collider, base::FieldReader& fields)
{
    collider.SetConvex(fields.Bool("convex", collider.convex));
}

void MeshCollider::OnCreate()
{
    if (mesh)
        return;
    if (const auto* filter = GetSceneObject().GetComponent<MeshFilter>())
        SetSharedMesh(filter->GetSharedMesh());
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
        return shape;
    }

    const std::vector<glm::vec3>& vertices = mesh->GetVertices();
    const std::vector<std::uint32_t>& indices = mesh->GetTriangles();
    if (indices.empty())
        return nullptr;
    if (!IndicesValid(indices, vertices.size()))
    {
        // A mesh rebuilt every frame would say it every frame: once until it is good again.
        if (!reportedBadIndices)
            base::Log::Error("MeshCollider: mesh \"" + mesh->GetName() + "\" on " + GetSceneObject().GetName() +
                       " has triangle indices outside its vertices; it does not collide");
        reportedBadIndices = true;
        return nullptr;
    }
    reportedBadIndices = false;
    triangles = std::make_unique<TriangleCopy>();
    triangles->vertices.reserve(vertices.size());
    for (const glm::vec3& v : vertices)
        triangles->vertices.push_back(v * scale);
    triangles->indices = indices;
    triangles->view = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), reinterpret_cast<int*>(triangles->indices.data()),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(triangles->vertices.size()),
        &triangles->vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
    auto shape = std::make_unique<Surface>(triangles->view.get(), true);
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
    triangleShape->Refit(bullet::ToBullet(lo), bullet::ToBullet(hi));
    return MeshChange::Refitted;
}

bool MeshCollider::IsOnSurface(const glm::vec3& point, int triangleHint, float tolerance) const
{
    if (!triangles || !triangleShape)
        return false;
    const float limit = tolerance * tolerance;
    const std::vector<glm::vec3>& v = triangles->vertices;
    const std::vector<std::uint32_t>& index = triangles->indices;
    // Most contacts still lie on the triangle they were made with.
    if (triangleHint >= 0 && static_cast<std::size_t>(triangleHint) * 3 + 2 < index.size())
    {
        const std::size_t at = static_cast<std::size_t>(triangleHint) * 3;
        if (DistanceSquaredToTriangle(point, v[index[at]], v[index[at + 1]], v[index[at + 2]]) <= limit)
            return true;
    }
    if (index.size() <= 3 * SMALL_SURFACE_TRIANGLES)
    {
        // A ground piece's few triangles are quicker to go through than the tree. A triangle whose box,
        // widened by twice the tolerance, leaves the point out cannot pass within the tolerance: the box
        // test is cheaper than the distance and, with that much room, gives the same answer.
        const glm::vec3 room(2.0f * tolerance);
        for (std::size_t at = 0; at < index.size(); at += 3)
        {
            const glm::vec3& a = v[index[at]];
            const glm::vec3& b = v[index[at + 1]];
            const glm::vec3& c = v[index[at + 2]];
            if (glm::any(glm::lessThan(point, glm::min(glm::min(a, b), c) - room)) ||
                glm::any(glm::greaterThan(point, glm::max(glm::max(a, b), c) + room)))
                continue;
            if (DistanceSquaredToTriangle(point, a, b, c) <= limit)
                return true;
        }
        return false;
    }
    NearestTriangle nearest(point);
    const btVector3 reach(tolerance, tolerance, tolerance);
    triangleShape->processAllTriangles(&nearest, bullet::ToBullet(point) - reach, bullet::ToBullet(point) + reach);
    return nearest.best <= limit;
}

} // namespace engine
