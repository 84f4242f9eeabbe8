/*
 * Turns the player's wishes into pointer events and UI calls. The first HoldJoystick puts a finger
 * down on a spot found by FindFreeSpot; later calls move that finger relative to the same spot
 * until ReleaseJoystick lifts it. Taps and presses bypass this state and go straight to the
 * world's UI system.
 */
#include "game/session/GameInput.h"

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/joystick/Joystick.h"

namespace game
{

bool GameInput::FindFreeSpot(glm::vec2& spot) const
{
    gamekit::Joystick* joystick = gamekit::Joystick::Instance();
    if (joystick == nullptr)
    {
        return false;
    }
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    const glm::vec2 screen = ui.GetScreenSize();
    // Where a thumb rests, then the rest of the screen's middle band: the first spot the joystick takes.
    static constexpr glm::vec2 CANDIDATES[] = {{0.5f, 0.62f}, {0.5f, 0.5f}, {0.3f, 0.55f}, {0.7f, 0.55f},
                                               {0.5f, 0.4f},  {0.2f, 0.7f}, {0.8f, 0.7f}};
    for (const glm::vec2& candidate : CANDIDATES)
    {
        // Candidates are fractions of the screen: {0.5, 0.62} on 1000 by 2000 pixels is (500,
        // 1240).
        const glm::vec2 point = candidate * screen;
        const engine::UiGraphic* hit = ui.Raycast(point);
        // The topmost hit must belong to the joystick, so a spot covered by a button or panel is
        // passed over.
        if (hit != nullptr && hit->GetSceneObject().GetComponentInParent<gamekit::Joystick>() == joystick)
        {
            spot = point;
            return true;
        }
    }
    return false;
}

void GameInput::HoldJoystick(const glm::vec2& input)
{
    gamekit::Joystick* joystick = gamekit::Joystick::Instance();
    if (joystick == nullptr)
    {
        return;
    }
    if (!holding)
    {
        // On failure holding stays false, so the next call searches again.
        if (!FindFreeSpot(base))
        {
            base::Log::Warning("GameInput.HoldJoystick: no free spot of the joystick can be touched");
            return;
        }
        engine::Input::InjectPointerDown(JOYSTICK_FINGER, base);
        holding = true;
        last = base;
    }
    // The deflection is in the joystick's range of canvas units; pixels grow with the canvas scale.
    float scale = 1.0f;
    if (auto* canvas = joystick->GetSceneObject().GetComponentInParent<engine::Canvas>())
    {
        scale = canvas->GetRootCanvas()->GetScaleFactor();
    }
    const glm::vec2 offset = input * joystick->range * scale;
    // The offset is taken from the first touch, not the last position, so repeated calls do not
    // add up. The y is negated: with range 100 and scale 2, input (0, 1) puts the finger 200
    // pixels below base in y value.
    const glm::vec2 position = base + glm::vec2(offset.x, -offset.y);
    if (position != last)
    {
        engine::Input::InjectPointerMove(JOYSTICK_FINGER, position);
        last = position;
    }
}

void GameInput::ReleaseJoystick()
{
    // Does nothing when no finger is down, so callers may release freely. It needs no joystick, so
    // the finger can be lifted even after the joystick is gone.
    if (holding)
    {
        engine::Input::InjectPointerUp(JOYSTICK_FINGER, last);
        holding = false;
        last = glm::vec2(-1.0f);
    }
}

bool GameInput::Tap(const std::string& path)
{
    return engine::UiSystem::Of(world).Tap(path);
}

bool GameInput::Press(const std::string& path)
{
    return engine::UiSystem::Of(world).Press(path);
}

void GameInput::Unpress()
{
    engine::UiSystem::Of(world).Release();
}

} // namespace game
