#pragma once

#include "engine/render/Texture.h"

namespace engine
{

/// A texture that cameras draw into (the store's live 3-D preview), with its own depth buffer.
/// Its colour lives on the GPU: the CPU pixels are blank until Renderer::ReadBack fills them.
/// It can be shown anywhere a texture can (a raw image in the user interface).
class RenderTexture : public Texture
{
public:
    /// A target of the size with a depth buffer of 0, 16 or 24 bits.
    RenderTexture(int width, int height, int depthBits = 16);
    ~RenderTexture() override;

    int GetDepthBits() const { return depthBits; }
    /// See Texture::IsRenderTarget.
    bool IsRenderTarget() const override { return true; }

    /// The framebuffer and depth buffer on the GPU, owned by the renderer.
    struct TargetSlot
    {
        unsigned framebuffer = 0;
        unsigned depthBuffer = 0;
        std::uint64_t contextGeneration = 0;
    };
    TargetSlot& GetTargetSlot() const { return target; }

private:
    int depthBits;
    mutable TargetSlot target;
};

} // namespace engine
