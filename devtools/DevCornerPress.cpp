#include "devtools/DevCornerPress.h"

#include <algorithm>

namespace KorvelDevTools
{

bool DevCornerPress::InCorner(const glm::vec2& point, const glm::vec2& screen)
{
    const float side = std::min(screen.x, screen.y) * CORNER_SHARE;
    const bool left = point.x <= side;
    const bool right = point.x >= screen.x - side;
    const bool low = point.y <= side;
    const bool high = point.y >= screen.y - side;
    return (left || right) && (low || high);
}

bool DevCornerPress::Update(double dt, bool menuShown, const std::vector<engine::Input::Pointer>& pointers,
                            const glm::vec2& screen)
{
    // One finger that went down in a corner and stayed there; a second finger or a slide out starts over.
    const bool holding = menuShown && pointers.size() == 1 && InCorner(pointers.front().downPosition, screen) &&
                         InCorner(pointers.front().position, screen);
    if (!holding)
    {
        held = 0.0;
        fired = false;
        return false;
    }
    held += dt;
    if (fired || held < HOLD_SECONDS)
        return false;
    fired = true;
    return true;
}

} // namespace KorvelDevTools
