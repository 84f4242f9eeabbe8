#pragma once

#include <cstdint>

namespace engine
{

/// What the renderer did in its last frame (bench counters, overlays).
struct FrameStats
{
    int cameras = 0;
    /// GL draw calls of every kind (instanced batches, 2-D commands).
    int drawCalls = 0;
    /// Objects drawn (instances summed over the batches).
    int objectsDrawn = 0;
    /// Objects skipped by the layer mask or the view frustum.
    int objectsCulled = 0;
    std::int64_t triangles = 0;
    /// Depth passes drawn into the sun's shadow map (one per camera that had casters in view).
    int shadowPasses = 0;
    /// Casters drawn into the shadow map, summed over the passes, and the draw calls that took
    /// (counted in drawCalls too).
    int shadowCasters = 0;
    int shadowDrawCalls = 0;
    /// Blob shadows drawn (the cheap mode, or the fallback when no shadow map can be made).
    int blobShadows = 0;
    int meshUploads = 0;
    int textureUploads = 0;
};

} // namespace engine
