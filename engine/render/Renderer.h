#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DrawPlan.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Image.h"
#include "engine/render/ShadowPlan.h"

namespace engine
{

class Camera;
class GraphicsContext;
class Mesh;
class RenderTexture;
class Texture;
class World;
struct DrawList2D;

/// Draws a world with OpenGL ES 3.0: every enabled camera in depth order (into the screen or its
/// render texture), then the 2-D lists the user-interface layer handed over for this frame, in
/// their sorting order. Meshes and textures are uploaded lazily, only when their version changed;
/// objects with the same mesh and material are drawn with one instanced call. With shadow maps on
/// (RenderSettings::shadowMode) each camera first draws the casters in its view of the ground into the
/// sun's depth map, instanced by mesh, and the receiving shaders sample it.
///
/// One renderer per graphics context; the context must be current on the calling thread.
class Renderer
{
public:
    explicit Renderer(GraphicsContext& context);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame of the world (the current world when null); the 2-D lists submitted since the
    /// last frame are drawn after the 3-D scene and then forgotten. Does not present.
    void RenderFrame(World* world = nullptr);
    /// Queues a 2-D list for the next RenderFrame; it must stay alive until then. Lower orders draw
    /// first; a target draws the list into a render texture instead of the screen.
    void Submit2D(const DrawList2D& list, int sortingOrder = 0, std::shared_ptr<RenderTexture> target = nullptr);

    /// Reads back what the last frame left on the screen (bottom row first, like Image).
    Image ReadScreen();
    /// Copies a render texture's GPU pixels into its CPU image (so it can be encoded or inspected).
    bool ReadBack(RenderTexture& texture);

    /// Statistics of the last RenderFrame.
    const FrameStats& GetStats() const { return stats; }
    /// Instancing and batching on (the default) or off, for comparisons.
    void SetBatching(bool enabled) { batching = enabled; }
    /// Blocks until the GPU has finished everything drawn so far (benchmarks, frame timing).
    void WaitForGpu();
    /// Uploads a mesh now if it changed (benchmarks of per-frame rebuilds; drawing does this anyway).
    void UploadMesh(const std::shared_ptr<Mesh>& mesh);

private:
    struct Gpu;
    struct Overlay
    {
        const DrawList2D* list;
        int order;
        std::shared_ptr<RenderTexture> target;
    };

    void RenderCamera(const Camera& camera, const World& world);
    // The sun's depth pass for the camera into the shadow map, from the casters its plan gathered;
    // false (nothing drawn) without casters in view. Leaves the map bound for sampling and the
    // framebuffer to be set again by the caller.
    bool DrawShadowMap(const Camera& camera, const glm::vec3& lightDirection);
    void DrawOverlays();

    GraphicsContext& context;
    std::unique_ptr<Gpu> gpu;
    DrawPlan plan;
    ShadowPlan shadowPlan;
    std::vector<Overlay> overlays;
    FrameStats stats;
    bool batching = true;
};

} // namespace engine
