#pragma once

#include <glm/glm.hpp>

namespace engine
{

/// One step of a finger or the mouse: pressed, moved while pressed, or lifted.
struct PointerEvent
{
    enum class Type
    {
        Down,
        Drag,
        Up,
    };
    Type type = Type::Down;
    /// The mouse is MOUSE_POINTER; touches count from 0 in the order fingers went down.
    int pointerId = 0;
    /// Pixels, (0, 0) at the top left of the window, y down.
    glm::vec2 position{0.0f};
    /// Movement since the pointer's previous event (zero for Down).
    glm::vec2 delta{0.0f};

    static constexpr int MOUSE_POINTER = -1;
};

} // namespace engine
