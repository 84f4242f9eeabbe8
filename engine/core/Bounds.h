#pragma once

#include <glm/glm.hpp>

namespace engine
{

/// An axis-aligned box by centre and half size (world or local units).
struct Bounds
{
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& p) const
    {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    /// Grows to hold the point.
    void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    /// The box around this one after a transform (all eight corners).
    Bounds Transformed(const glm::mat4& m) const
    {
        glm::vec3 lo(1e30f);
        glm::vec3 hi(-1e30f);
        for (int i = 0; i < 8; ++i)
        {
            const glm::vec3 corner = center + extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return FromMinMax(lo, hi);
    }
};

} // namespace engine
