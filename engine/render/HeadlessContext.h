#pragma once

#include <memory>

#include "engine/render/GraphicsContext.h"

namespace engine
{

/// A GLES 3.0 context without any window: EGL on Mesa's surfaceless platform, drawing into an
/// offscreen framebuffer (colour RGBA8, depth 24 bits). Internal to engine/render; made by
/// GraphicsContext::CreateHeadless.
class HeadlessContext : public GraphicsContext
{
public:
    static std::unique_ptr<HeadlessContext> Create(int width, int height);
    ~HeadlessContext() override;

    /// See GraphicsContext::GetScreenFramebuffer.
    unsigned GetScreenFramebuffer() const override { return framebuffer; }
    /// See GraphicsContext::MakeCurrent.
    void MakeCurrent() override;
    /// See GraphicsContext::Present.
    void Present() override;
    /// See GraphicsContext::Resize.
    void Resize(int newWidth, int newHeight) override;

private:
    HeadlessContext(int contextWidth, int contextHeight) : GraphicsContext(contextWidth, contextHeight, true) {}
    bool AllocateFramebuffer();

    void* display = nullptr;
    void* context = nullptr;
    unsigned framebuffer = 0;
    unsigned colorBuffer = 0;
    unsigned depthBuffer = 0;
};

} // namespace engine
