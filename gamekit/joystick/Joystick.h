#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPointerHandler.h"
#include "gamekit/joystick/JoystickInput.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class SceneObject;
class UiRect;
} // namespace engine

namespace gamekit
{

/// The on-screen joystick: an area of the user interface (usually the whole screen, below the pages'
/// buttons) where a press puts the joystick's base under the finger and dragging moves its handle.
/// The input is the handle's offset over `range` canvas units, in the unit disc, 0 inside `deadZone`.
/// Arrow keys and WASD drive it too (desktop).
///
/// There is one joystick; its static touched event fires on every press while control is enabled
/// (the level waits for the first one). Disabling control releases it and ignores touches and keys.
///
/// Children "Background" (the base) and "Background/Handle" are moved to show it when present; with
/// `hideWhenReleased` the base shows only while pressed.
class Joystick : public engine::Component, public engine::UiPointerHandler
{
public:
    /// Back to the first-use state: the session's state is destroyed and made afresh on next use
    /// (GamekitServices::Shutdown calls this).
    static void Shutdown();
    float range = 100.0f;
    float deadZone = 0.1f;
    bool hideWhenReleased = true;

    /// The scene's joystick, or null.
    static Joystick* Instance();
    /// Raised on every press (finger or first key) while control is enabled.
    static engine::Event<>& OnJoystickTouched();

    /// The input, in the unit disc (x right, y up the screen); 0 when released or disabled.
    glm::vec2 GetInput() const;
    /// True while a finger or a direction key holds the joystick.
    bool IsTouched() const;
    void EnableControl();
    /// Releases the joystick and ignores touches until enabled again.
    void DisableControl();
    bool IsControlEnabled() const { return controlEnabled; }
    /// The sums behind the joystick (for tests and tools).
    const JoystickInput& GetLogic() const { return logic; }

    /// See engine::UiPointerHandler.
    unsigned PointerKinds() const override;
    void OnPointerDown(const engine::UiPointerEvent& event) override;
    void OnPointerUp(const engine::UiPointerEvent& event) override;
    void OnDrag(const engine::UiPointerEvent& event) override;

    /// Reads "range", "deadZone", "hideWhenReleased".
    static void ReadFields(Joystick& joystick, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    glm::vec2 ToLocal(const glm::vec2& screen) const;
    void ReadKeys();
    void ReleaseAll();
    void Show();

    JoystickInput logic;
    bool controlEnabled = true;
    int pointerId = -1;
    bool keysWereHeld = false;
    engine::Ref<engine::SceneObject> background;
    engine::Ref<engine::SceneObject> handle;
    glm::vec2 restBase{0.0f};
};

} // namespace gamekit
