/*
 * Drains SDL's event queue into Input and gathers window and application changes into the
 * WindowEvents it returns. Mouse positions are scaled from window coordinates and touch positions
 * from fractions, so Input receives drawable pixels from both. A finger table that lasts between
 * calls maps SDL's finger ids to small pointer ids, and it is reset together with Input when focus
 * is lost. PushMouse works the other way: it queues an artificial mouse event, which a later Pump
 * handles like a real one. Input::BeginFrame belongs before Pump, or it would wipe the events just
 * injected.
 */
#include "engine/input/SdlEventPump.h"

#include <SDL.h>

#include "engine/core/Device.h"
#include "engine/input/Input.h"

namespace engine
{
namespace
{
Key FromKeycode(SDL_Keycode code)
{
    // Letters, digits and F1 to F12 are each consecutive in SDL, so an offset is enough: SDLK_c is
    // 2 past SDLK_a and gives Key::A + 2. This needs the same runs to stay unbroken and in order
    // in Key.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code)
    {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    // The main and keypad enter keys share one Key, so callers cannot tell them apart.
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    // SDL reports the Android back button with this code.
    case SDLK_AC_BACK:
        return Key::Back;
    default:
        return Key::Unknown;
    }
}

// Window coordinates to drawable pixels (they differ on high-density screens).
glm::vec2 ToPixels(Uint32 windowId, float x, float y)
{
    // The window may be gone by the time its event is read; the coordinates then pass through
    // unscaled.
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window)
        return {x, y};
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    // Guards the divisions below against a window without area.
    if (windowWidth <= 0 || windowHeight <= 0)
        return {x, y};
    // In an 800 by 600 window with a 1600 by 1200 drawable, (100, 50) becomes (200, 100).
    return {x * static_cast<float>(pixelWidth) / static_cast<float>(windowWidth),
            y * static_cast<float>(pixelHeight) / static_cast<float>(windowHeight)};
}

// Touch positions come as 0..1 of the window that has the focus (of the screen when none has).
glm::vec2 TouchToPixels(float x, float y)
{
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window)
        window = SDL_GetKeyboardFocus();
    int width = Device::ScreenWidth(), height = Device::ScreenHeight();
    if (window)
        SDL_GL_GetDrawableSize(window, &width, &height);
    // A touch at x 0.5 on a drawable 1080 wide gives 540.
    return {x * static_cast<float>(width), y * static_cast<float>(height)};
}

// SDL finger ids are arbitrary 64-bit numbers; pointers count from 0 in the order fingers went down.
struct FingerSlots
{
    // At most this many fingers are tracked at once. A further one gets -1 and its events are
    // dropped, even if a slot frees up before it lifts.
    static constexpr int COUNT = 16;
    SDL_FingerID fingers[COUNT] = {};
    // Occupancy has its own flag because no finger id can be set aside to mean an empty slot.
    bool used[COUNT] = {};

    int Find(SDL_FingerID finger) const
    {
        for (int i = 0; i < COUNT; ++i)
            if (used[i] && fingers[i] == finger)
                return i;
        return -1;
    }
    int Allocate(SDL_FingerID finger)
    {
        // A finger reported down twice keeps its slot, and Input then lifts the old press before
        // starting the new one.
        if (const int existing = Find(finger); existing >= 0)
            return existing;
        // The lowest free slot is taken: with fingers in 0 and 1, lifting the first makes the next
        // new finger pointer 0 again.
        for (int i = 0; i < COUNT; ++i)
            if (!used[i])
            {
                used[i] = true;
                fingers[i] = finger;
                return i;
            }
        return -1;
    }
    int Release(SDL_FingerID finger)
    {
        const int slot = Find(finger);
        if (slot >= 0)
            used[slot] = false;
        // The slot number is still returned after being freed, so the caller can send the matching
        // Up.
        return slot;
    }
};

FingerSlots& Fingers()
{
    // Static because a finger usually stays down across many Pump calls.
    static FingerSlots slots;
    return slots;
}
} // namespace

WindowEvents SdlEventPump::Pump()
{
    // One result covers the whole queue, so when several size, focus or pause events are waiting,
    // the last of each kind decides the values.
    WindowEvents result;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            result.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                result.resized = true;
                // SDL gives the new size in window coordinates; the result carries drawable
                // pixels.
                const glm::vec2 size = ToPixels(event.window.windowID, static_cast<float>(event.window.data1),
                                                static_cast<float>(event.window.data2));
                result.width = static_cast<int>(size.x);
                result.height = static_cast<int>(size.y);
            }
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                result.focusChanged = true;
                result.focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                if (!result.focused)
                {
                    Input::Reset(); // keys and fingers held while leaving are never released to us
                    // The table must empty with Input, or fingers whose lift never arrives would
                    // use up slots for good. A finger still on the screen is ignored until it goes
                    // down again.
                    Fingers() = FingerSlots{};
                }
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            result.pauseChanged = true;
            result.paused = event.type == SDL_APP_WILLENTERBACKGROUND;
            break;
        case SDL_APP_TERMINATING:
            result.quitRequested = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event under this id. Letting it through would
            // make one finger act as two pointers, since the finger events below already handle
            // it.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Input::InjectPointerDown(PointerEvent::MOUSE_POINTER,
                                         ToPixels(event.button.windowID, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            else
                Input::InjectPointerUp(PointerEvent::MOUSE_POINTER,
                                       ToPixels(event.button.windowID, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            {
                const glm::vec2 position =
                    ToPixels(event.motion.windowID, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                // A move of a pointer that is not held is dropped whole, position included, so
                // hovering has to go through InjectMousePosition.
                if (Input::FindPointer(PointerEvent::MOUSE_POINTER))
                    Input::InjectPointerMove(PointerEvent::MOUSE_POINTER, position);
                else
                    Input::InjectMousePosition(position);
            }
            break;
        case SDL_FINGERDOWN:
            if (const int pointer = Fingers().Allocate(event.tfinger.fingerId); pointer >= 0)
                Input::InjectPointerDown(pointer, TouchToPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // Find rather than Allocate: motion alone never starts a pointer.
            if (const int pointer = Fingers().Find(event.tfinger.fingerId); pointer >= 0)
                Input::InjectPointerMove(pointer, TouchToPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (const int pointer = Fingers().Release(event.tfinger.fingerId); pointer >= 0)
                Input::InjectPointerUp(pointer, TouchToPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_KEYDOWN:
            // SDL repeats this event while a key is held; Input drops the repeats because the key
            // is already down.
            Input::InjectKeyDown(FromKeycode(event.key.keysym.sym));
            break;
        case SDL_KEYUP:
            Input::InjectKeyUp(FromKeycode(event.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            Input::InjectText(event.text.text);
            break;
        default:
            break;
        }
    }
    return result;
}

bool SdlEventPump::PushMouse(MouseAction action, const glm::vec2& position)
{
    // The event is addressed to the window of the current OpenGL context; without one nothing is
    // queued and the result is false.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr)
        return false;
    SDL_Event event{};
    // Fractions are cut off, as SDL mouse events carry whole numbers. Pump later treats these
    // values as window coordinates and scales them with ToPixels.
    const Sint32 x = static_cast<Sint32>(position.x);
    const Sint32 y = static_cast<Sint32>(position.y);
    if (action == MouseAction::Move)
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window);
        // Any value other than SDL_TOUCH_MOUSEID gets past Pump's touch filter.
        event.motion.which = 0;
        // Pump does not read this mask. Whether the move becomes a drag or a hover depends on an
        // earlier Press having reached Input.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.type = action == MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.which = 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = action == MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // failure. True means queued, not yet seen by Input.
    return SDL_PushEvent(&event) == 1;
}

} // namespace engine
