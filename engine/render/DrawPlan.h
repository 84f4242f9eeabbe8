#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine
{

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class World;

/// What one camera draws this frame, worked out on the CPU without any graphics context: the
/// renderers of the world that pass the camera's layer mask and view frustum, grouped into batches
/// of the same mesh and material (one instanced draw each). Opaque batches are sorted by queue,
/// shader, material and mesh; then comes one batch of blob shadows (when asked for); transparent
/// objects last, back to front.
class DrawPlan
{
public:
    /// Per-object data the shaders read as instance attributes.
    struct Instance
    {
        glm::mat4 model;
        glm::vec4 tint;
    };
    /// A run of instances drawn with one mesh and one material.
    struct Batch
    {
        std::shared_ptr<Mesh> mesh;
        const Material* material = nullptr;
        bool transparent = false;
        std::uint32_t firstInstance = 0;
        std::uint32_t instanceCount = 0;
        bool shadows = false; ///< the blob shadows of the objects before it, not objects themselves
    };

    /// What a plan gathers for the shadows besides the camera's own batches.
    enum class Shadows
    {
        None,
        Blobs,   ///< the batch of discs under the shadow casters (RenderSettings::shadowMode Blob, or the fallback)
        Casters, ///< the shadow casters of the world, in view or not, for the sun's shadow map (GetCasters)
    };
    /// A renderer that casts shadows (its renderer and shader say so), drawn opaque and not mostly faded
    /// out, on a layer the camera draws. Valid until the next Build.
    struct Caster
    {
        const std::shared_ptr<Mesh>* mesh;
        const glm::mat4* model;
        glm::vec4 tint;
        Bounds bounds; ///< in world space
    };

    /// Plans the camera's view of the world; batching off gives one batch per object (for comparisons).
    void Build(const Camera& camera, const World& world, bool batching = true, Shadows shadows = Shadows::None);

    const std::vector<Batch>& GetBatches() const { return batches; }
    const std::vector<Instance>& GetInstances() const { return instances; }
    int GetCulledCount() const { return culled; }
    /// The shadow casters of the last Build with Shadows::Casters (empty otherwise).
    const std::vector<Caster>& GetCasters() const { return casters; }

    /// Local bounds of a mesh from its vertices, cached per mesh version (meshes rebuilt without
    /// RecalculateBounds still cull right).
    Bounds GetMeshBounds(const Mesh& mesh);

private:
    struct Candidate
    {
        const MeshRenderer* renderer;
        const std::shared_ptr<Mesh>* mesh;
        const Material* material;
        glm::mat4 model;
        glm::vec4 tint;
        bool transparent;
        int queue;
        float distance;
    };
    struct CachedBounds
    {
        std::uint64_t version = 0;
        std::size_t vertexCount = 0;
        Bounds bounds;
    };

    // Places the blob under a caster that stands on or above the ground: a disc `spread` times the
    // caster's larger half-side across.
    void AddBlob(const Bounds& caster, float alpha, float spread);
    // The blob of blob mode, and the tighter, lighter contact disc that the shadow map adds under a
    // renderer that asks for one.
    static constexpr float BLOB_SPREAD = 3.2f;
    static constexpr float CONTACT_SPREAD = 2.8f;
    static constexpr float CONTACT_STRENGTH = 0.7f;

    std::vector<Candidate> candidates;
    std::vector<Batch> batches;
    std::vector<Instance> instances;
    std::unordered_map<const Mesh*, CachedBounds> boundsCache;
    std::vector<Instance> shadows;
    std::vector<Caster> casters;
    int culled = 0;
};

} // namespace engine
