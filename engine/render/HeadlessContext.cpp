/*
 * Opens an EGL context that has no surface and gives it a framebuffer of its own to draw into.
 * Create runs the EGL steps in order and stores the context in the object as soon as it exists, so
 * an early return leaves the clean-up to the destructor. AllocateFramebuffer serves both Create
 * and Resize and works on whichever context is current, so this one must be current before either
 * uses it.
 */
#include "engine/render/HeadlessContext.h"

#include <cstdio>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "base/Log.h"
#include "engine/core/Device.h"

namespace engine
{
namespace
{
// eglGetError returns the error of the thread's latest EGL call and resets it, so call this before
// any other EGL function. A failed allocation (EGL_BAD_ALLOC) reads "0x3003".
std::string EglError(const char* step)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

// Tries the EGL 1.5 function first, then the extension function looked up at run time. The result
// can still be EGL_NO_DISPLAY, which Create checks.
EGLDisplay OpenDisplay()
{
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (display == EGL_NO_DISPLAY)
    {
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getDisplay)
            display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    }
    return display;
}
} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        base::Log::Error("GraphicsContext: a headless context needs a positive size");
        return nullptr;
    }
    EGLDisplay display = OpenDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        base::Log::Error("GraphicsContext: no surfaceless EGL display: " + EglError("eglInitialize"));
        return nullptr;
    }
    // From here on a failed step just returns null: the destructor skips the GL and EGL clean-up
    // while context is still null.
    std::unique_ptr<HeadlessContext> result(new HeadlessContext(width, height));
    result->display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        base::Log::Error("GraphicsContext: " + EglError("eglBindAPI"));
        return nullptr;
    }
    // No colour or depth sizes are requested, because drawing goes to the renderbuffers made in
    // AllocateFramebuffer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0)
        config = nullptr; // EGL_KHR_no_config_context: the framebuffer is ours anyway
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        base::Log::Error("GraphicsContext: no GLES 3.0 context: " + EglError("eglCreateContext"));
        return nullptr;
    }
    // Stored before the context is made current, so a failure below still destroys it.
    result->context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        base::Log::Error("GraphicsContext: " + EglError("eglMakeCurrent"));
        return nullptr;
    }
    if (!result->AllocateFramebuffer())
        return nullptr;
    result->PublishDeviceFacts();
    return result;
}

HeadlessContext::~HeadlessContext()
{
    if (!display)
        return;
    auto eglDisplay = static_cast<EGLDisplay>(display);
    if (context)
    {
        // GL deletes act on the current context, so this one has to be current first. Afterwards
        // the thread has no current context; a caller that uses another one must make it current
        // again.
        eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context));
        const GLuint buffers[] = {colorBuffer, depthBuffer};
        glDeleteRenderbuffers(2, buffers);
        glDeleteFramebuffers(1, &framebuffer);
        eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(eglDisplay, static_cast<EGLContext>(context));
    }
    // The display stays initialised: it is shared by every context of the process, and terminating
    // it unloads the driver while its caches still point into it.
}

bool HeadlessContext::AllocateFramebuffer()
{
    // The names are generated once; a later call only replaces their storage. The id from
    // GetScreenFramebuffer therefore survives a resize, but the picture in it does not.
    if (!framebuffer)
    {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        base::Log::Error("GraphicsContext: the offscreen framebuffer is incomplete (0x" + std::to_string(status) + ")");
        return false;
    }
    return true;
}

void HeadlessContext::MakeCurrent()
{
    eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context));
}

// There are no buffers to swap; glFlush submits the queued commands without waiting for them to
// finish.
void HeadlessContext::Present() { glFlush(); }

void HeadlessContext::Resize(int newWidth, int newHeight)
{
    // An unchanged size returns early, which keeps the current picture; a zero or negative size is
    // ignored.
    if (newWidth <= 0 || newHeight <= 0 || (newWidth == width && newHeight == height))
        return;
    width = newWidth;
    height = newHeight;
    AllocateFramebuffer();
    Device::SetScreenSize(width, height);
}

} // namespace engine
