#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawPlan.h"

namespace engine
{

class Camera;
class Mesh;

/// What the sun's depth pass draws for one camera this frame, worked out on the CPU: an orthographic
/// light frustum fitted to the camera's view of the ground (and of the objects standing on it, up to
/// RenderSettings::shadowFadeHeight), no farther than RenderSettings::shadowDistance, and the shadow
/// casters inside it batched by mesh alone (the depth pass needs no material: one instanced draw per
/// mesh). Casters are those of the camera's DrawPlan (DrawPlan::Caster) whose box or the stretch of
/// its shadow down to the ground lies in the camera's view.
///
/// The frustum's sides are snapped to whole texels of a world-fixed grid so that shadow edges do not
/// crawl as the camera follows the hole.
class ShadowPlan
{
public:
    /// A run of casters drawn with one mesh; the instances are DrawPlan's (model and tint).
    struct Batch
    {
        std::shared_ptr<Mesh> mesh;
        std::uint32_t firstInstance = 0;
        std::uint32_t instanceCount = 0;
    };

    /// Plans the depth pass of the camera's view for a light travelling along lightDirection, into a
    /// square map of mapSize texels, from the casters of the camera's plan (built this frame with
    /// DrawPlan::Shadows::Casters). Leaves no batches when nothing casts inside the view (the pass can
    /// be skipped). Cost: one box test per caster of the world, then a sort of those kept.
    void Build(const Camera& camera, const DrawPlan& plan, const glm::vec3& lightDirection, int mapSize);

    const std::vector<Batch>& GetBatches() const { return batches; }
    const std::vector<DrawPlan::Instance>& GetInstances() const { return instances; }
    /// World to the light's clip space (x, y, z in −1..1 inside the frustum).
    const glm::mat4& GetLightViewProjection() const { return lightViewProjection; }
    /// World to shadow-map coordinates (x, y, depth in 0..1): what the receiving shaders sample with.
    glm::mat4 GetShadowMatrix() const;

private:
    // Corners of the camera's view where it meets the ground plane and the plane the fade height above it.
    void GroundCorners(const Camera& camera, glm::vec3 corners[8]) const;

    std::vector<const DrawPlan::Caster*> casters;
    std::vector<Batch> batches;
    std::vector<DrawPlan::Instance> instances;
    glm::mat4 lightViewProjection{1.0f};
};

} // namespace engine
