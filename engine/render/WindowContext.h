#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace engine
{

/// A GLES 3.0 context in an SDL window (desktop now, phones later). Internal to engine/render; made by
/// GraphicsContext::CreateWindow.
class WindowContext : public GraphicsContext
{
public:
    static std::unique_ptr<WindowContext> Create(const std::string& title, int width, int height, bool resizable);
    ~WindowContext() override;

    /// See GraphicsContext::GetScreenFramebuffer.
    unsigned GetScreenFramebuffer() const override { return 0; }
    /// See GraphicsContext::MakeCurrent.
    void MakeCurrent() override;
    /// See GraphicsContext::Present.
    void Present() override;
    /// See GraphicsContext::Resize; the size is the window's drawable size in pixels.
    void Resize(int newWidth, int newHeight) override;
    /// See GraphicsContext::GetNativeWindow.
    void* GetNativeWindow() const override { return window; }

private:
    WindowContext(int contextWidth, int contextHeight) : GraphicsContext(contextWidth, contextHeight, false) {}

    void* window = nullptr;
    void* context = nullptr;
};

} // namespace engine
