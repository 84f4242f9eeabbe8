/*
 * Hands a render target's framebuffer and depth buffer to GpuTrash on destruction, together with
 * the context generation they belong to.
 */
#include "engine/render/RenderTexture.h"

#include <cassert>

#include "engine/render/GpuTrash.h"

namespace engine
{

RenderTexture::RenderTexture(int width, int height, int bits) : Texture(width, height), depthBits(bits)
{
    assert(bits == 0 || bits == 16 || bits == 24);
}

RenderTexture::~RenderTexture()
{
    GpuTrash::ReleaseFramebuffer(target.framebuffer, target.contextGeneration);
    GpuTrash::ReleaseRenderbuffer(target.depthBuffer, target.contextGeneration);
}

} // namespace engine
