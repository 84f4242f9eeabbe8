#pragma once

#include <glm/glm.hpp>

namespace engine
{

class SceneObject;

/// One pointer event as the handlers see it. Positions are screen pixels, origin top left, y down
/// (the same space as the draw lists); UiSystem::ScreenToLocal turns them into an element's units.
struct UiPointerEvent
{
    int pointerId = 0;
    glm::vec2 position{0.0f};
    /// Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    /// The scene object the pointer went down on (the raycast target), or null.
    SceneObject* pressTarget = nullptr;
    /// Mouse-wheel or two-finger scroll amount (scroll events only), in lines, y up.
    glm::vec2 scrollDelta{0.0f};
    bool dragging = false;
};

} // namespace engine
