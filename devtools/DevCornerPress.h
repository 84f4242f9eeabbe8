#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace KorvelDevTools
{

/// Watches for the debug build's hidden way into the developer panels: one finger held about two
/// seconds in a corner of the screen while the main menu shows. It holds no panel itself; the
/// executable opens the panels when Update answers true (once per hold).
class DevCornerPress
{
public:
    /// How long the finger must stay, in seconds.
    static constexpr double HOLD_SECONDS = 2.0;
    /// A corner's side, as a share of the screen's shorter side.
    static constexpr float CORNER_SHARE = 0.12f;

    /// Advances by `dt` seconds; true in the frame the hold completes.
    bool Update(double dt, bool menuShown, const std::vector<engine::Input::Pointer>& pointers,
                const glm::vec2& screen);

    /// True when `point` lies in one of the four corners of a `screen`-sized screen.
    static bool InCorner(const glm::vec2& point, const glm::vec2& screen);

private:
    double held = 0.0;
    bool fired = false;
};

} // namespace KorvelDevTools
