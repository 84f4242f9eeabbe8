#pragma once

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine
{

/// The six planes of a view volume (a·x + b·y + c·z + d ≥ 0 inside), for culling boxes on the CPU.
struct Frustum
{
    glm::vec4 planes[6];

    /// The volume a view-projection matrix sees (clip space −1..1 on every axis).
    static Frustum FromViewProjection(const glm::mat4& m)
    {
        const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        return {{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2}};
    }

    /// True when the box lies wholly outside one of the planes (it may still be reported inside when
    /// it is outside near a corner: the test is conservative).
    bool Outside(const Bounds& box) const
    {
        for (const glm::vec4& plane : planes)
        {
            const glm::vec3 n(plane);
            if (glm::dot(n, box.center) + plane.w + glm::dot(box.extents, glm::abs(n)) < 0.0f)
                return true;
        }
        return false;
    }
};

} // namespace engine
