#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine
{

/// The player's input for the current frame: pointer events (mouse and touches alike), the pointers
/// now held, key states and typed text. The platform pump (SdlEventPump) and scripted headless runs
/// (InputScript, tests) feed it through the same Inject* calls.
///
/// Call BeginFrame() once per frame before feeding the frame's events: it clears this frame's events,
/// presses and releases. Everything here runs on the main thread.
class Input
{
public:
    /// A pointer that is down now.
    struct Pointer
    {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 downPosition{0.0f};
        /// True during the frame in which it went down.
        bool pressedThisFrame = false;
    };

    /// Starts a new frame: forgets the last frame's events, presses, releases and text.
    static void BeginFrame();
    /// Forgets everything, held pointers and keys too (tests, focus loss).
    static void Reset();

    // --- Feeding (platform pump, scripts, tests).
    static void InjectPointerDown(int pointerId, const glm::vec2& position);
    /// Moves a held pointer (a drag); ignored for pointers that are not down.
    static void InjectPointerMove(int pointerId, const glm::vec2& position);
    /// Lifts a held pointer; ignored for pointers that are not down.
    static void InjectPointerUp(int pointerId, const glm::vec2& position);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    /// Typed text (UTF-8) for input fields.
    static void InjectText(const std::string& utf8);
    /// Where the mouse is, pressed or not (hover).
    static void InjectMousePosition(const glm::vec2& position);

    // --- Reading.
    /// This frame's pointer events in the order they happened.
    static const std::vector<PointerEvent>& GetPointerEvents();
    /// The pointers held now, in the order they went down.
    static const std::vector<Pointer>& GetPointers();
    /// The held pointer of the id, or null.
    static const Pointer* FindPointer(int pointerId);
    static bool IsAnyPointerDown() { return !GetPointers().empty(); }
    /// The last position of the mouse or the most recent touch.
    static glm::vec2 GetMousePosition();

    /// Held now.
    static bool GetKey(Key key);
    /// Went down this frame.
    static bool GetKeyDown(Key key);
    /// Went up this frame.
    static bool GetKeyUp(Key key);
    /// Text typed this frame (UTF-8).
    static const std::string& GetTextInput();

    /// Asks the platform for text input (shows the on-screen keyboard on phones) or stops it.
    static void SetTextInputActive(bool active);
    static bool IsTextInputActive();
};

} // namespace engine
