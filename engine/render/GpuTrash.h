#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

/// GPU objects whose owners (textures, shaders, render textures) were freed, waiting to be deleted
/// by the renderer at its next frame, when its context is current. Objects of a context that no
/// longer exists are forgotten instead. Internal to engine/render.
class GpuTrash
{
public:
    static void ReleaseTexture(unsigned id, std::uint64_t generation);
    static void ReleaseProgram(unsigned id, std::uint64_t generation);
    static void ReleaseFramebuffer(unsigned id, std::uint64_t generation);
    static void ReleaseRenderbuffer(unsigned id, std::uint64_t generation);
    static void ReleaseBuffer(unsigned id, std::uint64_t generation);
    static void ReleaseVertexArray(unsigned id, std::uint64_t generation);
    /// Deletes everything queued for the current context (GL calls: the context must be current).
    static void Empty();
};

} // namespace engine
