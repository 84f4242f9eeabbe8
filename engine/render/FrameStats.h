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
    int meshUploads = 0;
    int textureUploads = 0;
};

} // namespace engine
