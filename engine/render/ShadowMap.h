#pragma once

#include <cstdint>

namespace engine
{

/// The sun's shadow map on the GPU: a square depth texture that compares (for soft, filtered lookups
/// in the receiving shaders) and the framebuffer the depth pass draws into. Owned by the renderer;
/// the context must be current for every call. Internal to engine/render.
class ShadowMap
{
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Makes the map at the size (again when the size changed). False when this context cannot hold
    /// it (a size beyond the context's limit, no depth texture, an incomplete framebuffer): one log
    /// line per refused size, and no retry at that size; the caller falls back to blob shadows.
    bool Ensure(int size);

    unsigned GetTexture() const { return texture; }
    unsigned GetFramebuffer() const { return framebuffer; }
    int GetSize() const { return size; }

private:
    // Frees the GL objects (of the current context) and forgets them.
    void Release();

    unsigned texture = 0;
    unsigned framebuffer = 0;
    int size = 0;
    int refusedSize = 0;
    std::uint64_t generation = 0;
};

} // namespace engine
