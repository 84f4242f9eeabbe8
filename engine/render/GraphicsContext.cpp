/*
 * Holds what headless and window contexts have in common: creation by kind, the GL identity
 * strings and a generation number that tells one context's GPU objects from another's.
 */
#include "engine/render/GraphicsContext.h"

#include <GLES3/gl3.h>

#include "engine/core/Device.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/WindowContext.h"

namespace engine
{
namespace
{
std::uint64_t gGeneration = 0;
}

GraphicsContext::GraphicsContext(int contextWidth, int contextHeight, bool isHeadless)
    : width(contextWidth), height(contextHeight), headless(isHeadless)
{
    // The first context gets 1, so 0 means none has been constructed yet.
    ++gGeneration;
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateHeadless(int width, int height)
{
    return HeadlessContext::Create(width, height);
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateWindow(const std::string& title, int width, int height,
                                                               bool resizable)
{
    return WindowContext::Create(title, width, height, resizable);
}

namespace
{
std::string GlText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on failure, which must not reach the std::string constructor.
    return text ? text : "";
}
} // namespace

std::string GraphicsContext::GetRendererName() const { return GlText(GL_RENDERER); }

// The context must be current here, because the GPU strings come from GL.
void GraphicsContext::PublishDeviceFacts()
{
    Device::SetScreenSize(width, height);
    Device::SetGpu(GlText(GL_RENDERER), GlText(GL_VERSION));
}

std::uint64_t GraphicsContext::CurrentGeneration() { return gGeneration; }

} // namespace engine
