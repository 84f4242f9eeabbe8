#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{

/// The OpenGL ES 3.0 context everything is drawn with: either an SDL window (desktop, phones) or a
/// headless EGL surfaceless context (Mesa's software rasteriser) that draws into an offscreen
/// framebuffer of a fixed size. The renderer and its shaders are the same for both.
///
/// Creating a context also sets Device::SetScreenSize to its size.
class GraphicsContext
{
public:
    virtual ~GraphicsContext() = default;

    /// A headless context drawing into a width × height framebuffer; null (and one log line) when
    /// EGL or GLES 3.0 is not available.
    static std::unique_ptr<GraphicsContext> CreateHeadless(int width, int height);
    /// A window with a GLES 3.0 context; null (and one log line) when there is no display.
    static std::unique_ptr<GraphicsContext> CreateWindow(const std::string& title, int width, int height,
                                                         bool resizable = true);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool IsHeadless() const { return headless; }

    /// The framebuffer that stands for the screen (0 for a window, the offscreen one when headless).
    virtual unsigned GetScreenFramebuffer() const = 0;
    /// Makes this context current on the calling thread.
    virtual void MakeCurrent() = 0;
    /// Shows the finished frame (swaps a window's buffers; finishes drawing when headless).
    virtual void Present() = 0;
    /// Follows a new window size (or resizes the offscreen framebuffer); updates the device's screen size.
    virtual void Resize(int newWidth, int newHeight) = 0;
    /// The GL renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string GetRendererName() const;
    /// The SDL window (SDL_Window*) of a windowed context, null when headless.
    virtual void* GetNativeWindow() const { return nullptr; }

    /// Grows whenever a context is created, so GPU objects of an earlier context are recognised as gone.
    static std::uint64_t CurrentGeneration();

protected:
    GraphicsContext(int contextWidth, int contextHeight, bool isHeadless);
    /// Tells the device (engine/core) the screen size and the renderer of this context, once it is
    /// current: layers above the engine read them from there, never from the drawing layer.
    void PublishDeviceFacts();
    int width;
    int height;
    bool headless;
};

} // namespace engine
