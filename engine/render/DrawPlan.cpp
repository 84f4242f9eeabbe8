/*
 * Turns the enabled mesh renderers of a world into an ordered list of instanced batches for one
 * camera. Build first filters the renderers into candidates, collecting blob shadows and casters
 * on the way, then sorts them so that equal meshes and materials become neighbours, and last
 * writes instances and the batches that index them. The working lists are refilled by each Build,
 * while the mesh bounds cache carries over between calls.
 */
#include "engine/render/DrawPlan.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine
{
namespace
{
// The unit disc the blob shadows are drawn on: a 1 × 1 plane facing up, UVs 0..1.
const std::shared_ptr<Mesh>& ShadowQuad()
{
    static const std::shared_ptr<Mesh> quad = std::make_shared<Mesh>(PrimitiveMesh::Plane({1.0f, 1.0f}, 1));
    return quad;
}

const Material* ShadowMaterial()
{
    // The static keeps the material alive, so the bare pointer stored in a batch stays valid after
    // Build returns.
    static const std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("BlobShadow"), "BlobShadow");
    return material.get();
}

} // namespace

void DrawPlan::AddBlob(const Bounds& caster, float alpha, float spread)
{
    const float height = caster.Min().y - RenderSettings::shadowPlaneHeight;
    if (height <= -0.05f || height >= RenderSettings::shadowFadeHeight)
        return; // sinking into the hole, or too high to shade the ground
    // The quad is 1 unit wide, so size is the disc's full width: a half-side of 0.5 with spread
    // 3.2 gives 1.6.
    const float size = std::max(caster.extents.x, caster.extents.z) * spread;
    const glm::mat4 placed = glm::scale(
        glm::translate(glm::mat4(1.0f), {caster.center.x, RenderSettings::shadowPlaneHeight + 0.01f, caster.center.z}),
        {size, 1.0f, size});
    // Fades linearly with height: halfway to shadowFadeHeight gives 0.5. Clamping at 0 stops a
    // slightly sunken caster from exceeding full strength.
    const float strength = 1.0f - std::max(height, 0.0f) / RenderSettings::shadowFadeHeight;
    shadows.push_back({placed, glm::vec4(glm::vec3(RenderSettings::shadowColor), RenderSettings::shadowColor.a * strength * alpha)});
}

Bounds DrawPlan::GetMeshBounds(const Mesh& mesh)
{
    // Entries are keyed by address, so version and vertex count must both match before a cached
    // box is reused. A mesh without vertices gets a box of zero size at its origin.
    CachedBounds& cached = boundsCache[&mesh];
    if (cached.version != mesh.GetVersion() || cached.vertexCount != mesh.GetVertices().size())
    {
        const std::vector<glm::vec3>& vertices = mesh.GetVertices();
        glm::vec3 lo(0.0f), hi(0.0f);
        if (!vertices.empty())
        {
            lo = hi = vertices.front();
            for (const glm::vec3& v : vertices)
            {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
        }
        cached = {mesh.GetVersion(), vertices.size(), Bounds::FromMinMax(lo, hi)};
    }
    return cached.bounds;
}

void DrawPlan::Build(const Camera& camera, const World& world, bool batching, Shadows shadowKind)
{
    candidates.clear();
    batches.clear();
    instances.clear();
    shadows.clear();
    casters.clear();
    culled = 0;
    if (boundsCache.size() > 4096)
        boundsCache.clear(); // meshes come and go; the cache only needs this frame's

    const Frustum view = Frustum::FromViewProjection(camera.GetViewProjectionMatrix());
    const glm::vec3 eye = camera.GetTransform().GetPosition();

    for (const MeshRenderer* renderer : MeshRenderer::GetEnabledRenderers())
    {
        const SceneObject& object = renderer->GetSceneObject();
        if (&object.GetWorld() != &world || renderer->IsDestroyRequested() || object.IsDestroyRequested())
            continue;
        const MeshFilter* filter = renderer->GetFilter();
        const Material* material = renderer->GetSharedMaterial().get();
        if (!filter || !filter->GetSharedMesh() || !material || filter->GetSharedMesh()->GetTriangles().empty())
            continue;
        // Tested before the casters are gathered, so an object on a hidden layer casts no shadow
        // for this camera either.
        if (!camera.DrawsLayer(object.GetLayer()))
        {
            ++culled;
            continue;
        }
        const glm::mat4& model = object.GetTransform().GetLocalToWorldMatrix();
        const Bounds worldBounds = GetMeshBounds(*filter->GetSharedMesh()).Transformed(model);
        const glm::vec4 tint = renderer->GetEffectiveTint();
        const bool casts = renderer->castShadows && material->GetShader()->CastsShadow();
        // Casters out of view may still shade what is in view: they are kept before the view test.
        if (shadowKind == Shadows::Casters && casts && !material->IsTransparent() && tint.a >= 0.5f)
            casters.push_back({&filter->GetSharedMesh(), &model, tint, worldBounds});
        if (view.Outside(worldBounds))
        {
            ++culled;
            continue;
        }
        // A faded tint makes even an opaque material transparent, and its queue is then raised to
        // at least 3000 so that it draws late enough to blend over the opaque objects.
        const bool transparent = material->IsTransparent() || tint.a < 0.999f;
        if (shadowKind == Shadows::Blobs && casts)
            AddBlob(worldBounds, tint.a, BLOB_SPREAD);
        else if (shadowKind == Shadows::Casters && casts && renderer->contactShadow)
            AddBlob(worldBounds, tint.a * CONTACT_STRENGTH, CONTACT_SPREAD);
        candidates.push_back({renderer, &filter->GetSharedMesh(), material, model, tint, transparent,
                              transparent ? std::max(material->GetRenderQueue(), 3000) : material->GetRenderQueue(),
                              glm::length(worldBounds.center - eye)});
    }

    // Opaque candidates group by shader, material and mesh, which lets the loop below merge them.
    // Transparent ones give up grouping for distance, 9 units before 4, because blending depends
    // on what is already drawn.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.transparent != b.transparent)
            return !a.transparent;
        if (a.transparent)
            return a.distance > b.distance; // far to near
        const std::uint32_t shaderA = a.material->GetShader()->GetId(), shaderB = b.material->GetShader()->GetId();
        if (shaderA != shaderB)
            return shaderA < shaderB;
        if (a.material != b.material)
            return a.material->GetId() < b.material->GetId();
        return a.mesh->get() < b.mesh->get();
    });

    instances.reserve(candidates.size() + shadows.size());
    bool shadowsPlaced = shadows.empty();
    const auto placeShadows = [&] {
        // The batch must be pushed before the instances are appended, because its firstInstance is
        // the size of the list at this moment.
        batches.push_back({ShadowQuad(), ShadowMaterial(), true, static_cast<std::uint32_t>(instances.size()),
                           static_cast<std::uint32_t>(shadows.size()), true});
        instances.insert(instances.end(), shadows.begin(), shadows.end());
        shadowsPlaced = true;
    };
    // Batches cover consecutive ranges of instances. Two opaque objects sharing mesh and material,
    // one other opaque object, two blobs and one transparent object give (first, count) pairs (0,
    // 2), (2, 1), (3, 2), (5, 1).
    for (const Candidate& c : candidates)
    {
        // Blobs go in once, ahead of the first candidate that is transparent or queued at 3000 or
        // later, so they darken the ground but not what blends over it.
        if (!shadowsPlaced && (c.transparent || c.queue >= 3000))
            placeShadows();
        // Only the last batch is compared, so merging never changes the sorted order; equal
        // transparent objects with another between them stay apart.
        const bool joins = batching && !batches.empty() && batches.back().material == c.material &&
                           batches.back().mesh.get() == c.mesh->get() && batches.back().transparent == c.transparent;
        if (!joins)
            batches.push_back({*c.mesh, c.material, c.transparent, static_cast<std::uint32_t>(instances.size()), 0, false});
        instances.push_back({c.model, c.tint});
        ++batches.back().instanceCount;
    }
    // Reached with blobs pending when no candidate was transparent or queued late.
    if (!shadowsPlaced)
        placeShadows();
}

} // namespace engine
