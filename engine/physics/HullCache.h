#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine
{

class Mesh;

/// Convex hulls of meshes, computed once per mesh, mesh version and scale and shared by every
/// collider that uses them (the copies of one prop template share one hull). Hulls of freed meshes
/// and hulls unused for MAX_IDLE_LOOKUPS lookups are dropped as the cache grows.
class HullCache
{
public:
    /// A hull ready for the simulation: its corner points, pulled in by `margin`, which the
    /// simulation's rounded margin puts back, so the surface lies on the mesh's hull.
    struct Hull
    {
        std::vector<glm::vec3> points;
        float margin = 0.0f;
    };

    /// Largest number of corners a hull keeps; finer meshes get a simplified hull.
    static constexpr std::size_t MAX_POINTS = 64;
    /// Rounding of hull corners.
    static constexpr float MARGIN = 0.02f;
    /// Lookups after which an unused hull may be dropped (a few levels' worth of props).
    static constexpr std::uint64_t MAX_IDLE_LOOKUPS = 2048;

    /// The hull of the mesh at an absolute scale; no points when the mesh has no vertices.
    const Hull& Get(const std::shared_ptr<const Mesh>& mesh, const glm::vec3& scale);
    std::size_t GetSize() const { return entries.size(); }

private:
    struct Key
    {
        const Mesh* mesh;
        glm::vec3 scale;
        bool operator==(const Key& other) const { return mesh == other.mesh && scale == other.scale; }
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry
    {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        std::uint64_t lastUse = 0;
        Hull hull;
    };

    static Hull Compute(const Mesh& mesh, const glm::vec3& scale);
    void DropExpired();

    std::unordered_map<Key, Entry, KeyHash> entries;
    std::size_t pruneAt = 16;
    std::uint64_t lookups = 0;
};

} // namespace engine
