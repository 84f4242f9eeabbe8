/*
 * Opens an SDL window with a GLES 3.0 context and ties both to the lifetime of one object. Create
 * undoes its earlier steps when a later one fails and returns null; after success the destructor
 * does that teardown. The size kept is the drawable's in pixels, read from SDL at creation and
 * again on each Resize.
 */
#include "engine/render/WindowContext.h"

#include <SDL.h>

#include "base/Log.h"
#include "engine/core/Device.h"

namespace engine
{

std::unique_ptr<WindowContext> WindowContext::Create(const std::string& title, int width, int height, bool resizable)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        base::Log::Error(std::string("GraphicsContext: no display for a window: ") + SDL_GetError());
        return nullptr;
    }
    // GLES through EGL on every desktop, the same API as phones and the headless runs.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window)
    {
        base::Log::Error(std::string("GraphicsContext: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        base::Log::Error(std::string("GraphicsContext: no GLES 3.0 context for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    int drawableWidth = width, drawableHeight = height;
    // On a display with twice the density, an 800 by 600 window can have a 1600 by 1200 drawable.
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // The constructor is private, which rules out std::make_unique. Once the handles are stored
    // below, the destructor frees them.
    std::unique_ptr<WindowContext> result(new WindowContext(drawableWidth, drawableHeight));
    result->window = window;
    result->context = context;
    result->PublishDeviceFacts();
    return result;
}

WindowContext::~WindowContext()
{
    // The context goes before its window, and the video subsystem last, balancing the
    // SDL_InitSubSystem call in Create.
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowContext::MakeCurrent() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)); }

void WindowContext::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }

void WindowContext::Resize(int newWidth, int newHeight)
{
    // The drawable may be larger than the window's size on high-density screens: ask SDL.
    (void)newWidth;
    (void)newHeight;
    // Writes straight into the stored width and height, so Device gets the same pixel size.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &width, &height);
    Device::SetScreenSize(width, height);
}

} // namespace engine
