#include "engine/physics/HullCache.h"

#include <functional>

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/Mesh.h"
#include "engine/physics/BulletMath.h"

namespace engine
{

std::size_t HullCache::KeyHash::operator()(const Key& key) const
{
    std::size_t h = std::hash<const void*>()(key.mesh);
    for (int i = 0; i < 3; ++i)
        h = h * 1000003u ^ std::hash<float>()(key.scale[i]);
    return h;
}

const HullCache::Hull& HullCache::Get(const std::shared_ptr<const Mesh>& mesh, const glm::vec3& scale)
{
    static const Hull EMPTY;
    if (!mesh)
        return EMPTY;
    const Key key{mesh.get(), scale};
    ++lookups;
    auto it = entries.find(key);
    // A freed mesh's address may come back for another mesh: the weak pointer tells them apart.
    if (it != entries.end() && it->second.mesh.lock() == mesh && it->second.version == mesh->GetVersion())
    {
        it->second.lastUse = lookups;
        return it->second.hull;
    }
    if (entries.size() >= pruneAt)
        DropExpired();
    Entry& entry = entries[key];
    entry.lastUse = lookups;
    entry.mesh = mesh;
    entry.version = mesh->GetVersion();
    entry.hull = Compute(*mesh, scale);
    return entry.hull;
}

HullCache::Hull HullCache::Compute(const Mesh& mesh, const glm::vec3& scale)
{
    Hull hull;
    const std::vector<glm::vec3>& vertices = mesh.GetVertices();
    if (vertices.empty())
        return hull;
    std::vector<glm::vec3> scaled;
    scaled.reserve(vertices.size());
    for (const glm::vec3& v : vertices)
        scaled.push_back(v * scale);

    // Shrinks the hull by MARGIN, but by at most a quarter of its inner radius: an inner radius of
    // 0.04 allows only 0.01. The result is the amount really used, negative on failure.
    btConvexHullComputer computer;
    const btScalar shrunk = computer.compute(&scaled[0].x, static_cast<int>(sizeof(glm::vec3)),
                                             static_cast<int>(scaled.size()), MARGIN, 0.25f);
    if (shrunk < 0.0f || computer.vertices.size() == 0)
    {
        // Degenerate input (a point, a line): keep the raw points with a thin margin.
        hull.points = std::move(scaled);
        hull.margin = 0.001f;
    }
    else
    {
        for (int i = 0; i < computer.vertices.size(); ++i)
            hull.points.push_back(bullet::ToGlm(computer.vertices[i]));
        // A flat hull cannot shrink; give it a thin margin rather than none.
        hull.margin = shrunk > 0.0f ? shrunk : 0.001f;
    }
    if (hull.points.size() > MAX_POINTS)
    {
        btConvexHullShape full(&hull.points[0].x, static_cast<int>(hull.points.size()), sizeof(glm::vec3));
        // The corners are already pulled in and hull.margin puts that back, so a margin here would
        // be counted twice.
        full.setMargin(0.0f);
        btShapeHull simplified(&full);
        simplified.buildHull(0.0f);
        // The Bullet shape holds its own copy of the points, so the list can be emptied and
        // refilled.
        hull.points.clear();
        for (int i = 0; i < simplified.numVertices(); ++i)
            hull.points.push_back(bullet::ToGlm(simplified.getVertexPointer()[i]));
    }
    return hull;
}

void HullCache::DropExpired()
{
    // The meshes live as long as the resources do, but a level's scales mostly do not come back: a hull
    // nobody asked for in the last MAX_IDLE_LOOKUPS goes, so the cache follows the levels played
    // instead of growing with every one of them.
    std::erase_if(entries, [this](const auto& item) {
        return item.second.mesh.expired() || lookups - item.second.lastUse > MAX_IDLE_LOOKUPS;
    });
    pruneAt = entries.size() * 2 + 16;
}

} // namespace engine
