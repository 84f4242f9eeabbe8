#include "engine/render/ShadowPlan.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"

namespace engine
{
namespace
{
// Where the ray from near to far meets the horizontal plane at height, no farther than reach from near.
glm::vec3 OnPlane(const glm::vec3& near, const glm::vec3& far, float height, float reach)
{
    const glm::vec3 along = far - near;
    const float length = glm::length(along);
    if (length <= 0.0f)
        return near;
    const float limit = std::min(reach, length) / length;
    if (along.y >= -1e-6f)
        return near + along * limit; // looking up or level: the plane is never met
    const float t = (height - near.y) / along.y;
    return near + along * std::clamp(t, 0.0f, limit);
}

// The box and the stretch of its shadow down to the ground: what must be in view for it to matter.
Bounds ShadowReach(const Bounds& box, const glm::vec3& sun)
{
    const float height = box.Max().y - RenderSettings::shadowPlaneHeight;
    if (height <= 0.0f || sun.y >= -1e-3f)
        return box;
    const float along = std::min(height / -sun.y, RenderSettings::shadowDistance);
    Bounds reach = box;
    reach.Encapsulate(box.Min() + sun * along);
    reach.Encapsulate(box.Max() + sun * along);
    return reach;
}

glm::vec3 Unproject(const glm::mat4& inverse, float x, float y, float z)
{
    const glm::vec4 point = inverse * glm::vec4(x, y, z, 1.0f);
    return glm::vec3(point) / point.w;
}

// A light view whose axes depend on the light alone, so the texel grid stays put in the world.
glm::mat4 LightView(const glm::vec3& direction)
{
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAtLH(glm::vec3(0.0f), direction, up);
}

// Widens [lo, hi] to the map's texels on a grid whose step follows the span rounded up to whole
// units: one texel of the map is one step of the grid, and one spare texel takes the rounding of lo.
void SnapToTexels(float& lo, float& hi, int mapSize)
{
    const float span = std::max(std::ceil(hi - lo), 1.0f);
    const float texel = span / static_cast<float>(mapSize - 1);
    lo = std::floor(lo / texel) * texel;
    hi = lo + texel * static_cast<float>(mapSize);
}
} // namespace

void ShadowPlan::GroundCorners(const Camera& camera, glm::vec3 corners[8]) const
{
    const glm::mat4 inverse = glm::inverse(camera.GetViewProjectionMatrix());
    const float ground = RenderSettings::shadowPlaneHeight;
    const float reach = RenderSettings::shadowDistance;
    int i = 0;
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
        {
            const glm::vec3 near = Unproject(inverse, x, y, -1.0f);
            const glm::vec3 far = Unproject(inverse, x, y, 1.0f);
            corners[i++] = OnPlane(near, far, ground, reach);
            corners[i++] = OnPlane(near, far, ground + RenderSettings::shadowFadeHeight, reach);
        }
}

glm::mat4 ShadowPlan::GetShadowMatrix() const
{
    // Clip space −1..1 to texture space 0..1 on every axis.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * lightViewProjection;
}

void ShadowPlan::Build(const Camera& camera, const DrawPlan& plan, const glm::vec3& lightDirection, int mapSize)
{
    casters.clear();
    batches.clear();
    instances.clear();
    const glm::vec3 sun = glm::normalize(lightDirection);
    const glm::mat4 light = LightView(sun);
    const Frustum view = Frustum::FromViewProjection(camera.GetViewProjectionMatrix());

    glm::vec3 corners[8];
    GroundCorners(camera, corners);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& corner : corners)
    {
        const glm::vec3 p = glm::vec3(light * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    SnapToTexels(lo.x, hi.x, mapSize);
    SnapToTexels(lo.y, hi.y, mapSize);

    const glm::mat3 axes(light);
    const glm::mat3 absAxes(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
    for (const DrawPlan::Caster& caster : plan.GetCasters())
    {
        const Bounds& box = caster.bounds;
        const glm::vec3 centre = glm::vec3(light * glm::vec4(box.center, 1.0f));
        const glm::vec3 extents = absAxes * box.extents;
        if (centre.x + extents.x < lo.x || centre.x - extents.x > hi.x || centre.y + extents.y < lo.y ||
            centre.y - extents.y > hi.y || view.Outside(ShadowReach(box, sun)))
            continue; // neither it nor its shadow on the ground can be seen
        lo.z = std::min(lo.z, centre.z - extents.z);
        hi.z = std::max(hi.z, centre.z + extents.z);
        casters.push_back(&caster);
    }
    // A little depth to spare on both sides keeps the nearest caster and the farthest ground off the clip planes.
    const float margin = 0.5f + 0.01f * (hi.z - lo.z);
    lightViewProjection = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z - margin, hi.z + margin) * light;

    std::sort(casters.begin(), casters.end(),
              [](const DrawPlan::Caster* a, const DrawPlan::Caster* b) { return a->mesh->get() < b->mesh->get(); });
    instances.reserve(casters.size());
    for (const DrawPlan::Caster* caster : casters)
    {
        if (batches.empty() || batches.back().mesh.get() != caster->mesh->get())
            batches.push_back({*caster->mesh, static_cast<std::uint32_t>(instances.size()), 0});
        instances.push_back({*caster->model, caster->tint});
        ++batches.back().instanceCount;
    }
}

} // namespace engine
