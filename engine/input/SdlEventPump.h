#pragma once

#include <glm/glm.hpp>

namespace engine
{

/// What the window reported during one pump, for the application to forward
/// (Application::SetFocus, RequestQuit, GraphicsContext::Resize).
struct WindowEvents
{
    bool quitRequested = false;
    bool resized = false;
    int width = 0;
    int height = 0;
    bool focusChanged = false;
    bool focused = true;
    bool paused = false; ///< the app went to the background (phones)
    bool pauseChanged = false;
};

/// Drains the SDL event queue into Input (mouse, touch, keys, text) and reports window events.
/// Touch positions are scaled to window pixels; mouse events that SDL synthesises from touches are
/// dropped so a finger is not counted twice.
class SdlEventPump
{
public:
    /// Reads every waiting event; call once per frame after Input::BeginFrame().
    static WindowEvents Pump();

    /// What a pushed mouse event does with the left button.
    enum class MouseAction
    {
        Press,
        Move,
        Release,
    };
    /// Puts a left-button mouse event at window coordinates into SDL's queue of the current window,
    /// as the window system would (a test drives a real window with it); the next Pump reads it.
    /// False when no window is current or the queue refuses the event.
    static bool PushMouse(MouseAction action, const glm::vec2& position);
};

} // namespace engine
