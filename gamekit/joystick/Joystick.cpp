/*
 * Feeds pointer events and held keys into a JoystickInput and shows the result by moving two child
 * objects. One pointer at a time owns the stick: `pointerId` keeps its id from press to release,
 * −1 meaning none, and other pointers are ignored meanwhile. Each update follows that pointer,
 * then reads the keys, then redraws, so the picture matches the input of the same frame. While
 * control is off the getters report no input and no touch, whatever the logic holds.
 */
#include "gamekit/joystick/Joystick.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/SceneInstance.h"
#include "gamekit/tween/TweenSystem.h"

namespace gamekit
{

namespace
{

// Each side counts once and opposite sides cancel: Left with A gives −1, Left with D gives −1 + 1
// = 0.
float Axis(engine::Key negativeA, engine::Key negativeB, engine::Key positiveA, engine::Key positiveB)
{
    float axis = 0.0f;
    if (engine::Input::GetKey(negativeA) || engine::Input::GetKey(negativeB))
        axis -= 1.0f;
    if (engine::Input::GetKey(positiveA) || engine::Input::GetKey(positiveB))
        axis += 1.0f;
    return axis;
}
} // namespace

Joystick* Joystick::Instance()
{
    return SceneInstance<Joystick>::Get();
}

namespace
{
engine::ServiceSlot<engine::Event<>> onJoystickTouchedSlot;
} // namespace

engine::Event<>& Joystick::OnJoystickTouched() { return onJoystickTouchedSlot.Get(); }

void Joystick::OnCreate()
{
    SceneInstance<Joystick>::Set(this);
    TweenSystem::Install(&GetSceneObject().GetWorld());
    logic.range = range;
    logic.deadZone = deadZone;
    if (engine::SceneObject* base = GetSceneObject().FindChild("Background"))
    {
        background = engine::Ref<engine::SceneObject>(base);
        // Remembered before the first Show moves the base, so the base can go back there whenever
        // no finger holds it.
        restBase = glm::vec2(base->GetTransform().GetLocalPosition());
        if (engine::SceneObject* knob = base->FindChild("Handle"))
            handle = engine::Ref<engine::SceneObject>(knob);
    }
    Show();
}

void Joystick::OnDestroy()
{
    SceneInstance<Joystick>::Clear(this);
}

void Joystick::OnDisable()
{
    ReleaseAll();
}

// Drops finger and keys together. With `keysWereHeld` cleared, a key still down when control
// returns counts as a new press and raises the touched event again.
void Joystick::ReleaseAll()
{
    logic.Release();
    logic.SetKeyAxis(glm::vec2(0.0f));
    pointerId = -1;
    keysWereHeld = false;
}

glm::vec2 Joystick::GetInput() const
{
    return controlEnabled ? logic.GetInput() : glm::vec2(0.0f);
}

bool Joystick::IsTouched() const
{
    return controlEnabled && logic.IsTouched();
}

void Joystick::EnableControl()
{
    controlEnabled = true;
}

void Joystick::DisableControl()
{
    controlEnabled = false;
    ReleaseAll();
    Show();
}

unsigned Joystick::PointerKinds() const
{
    return DOWN | UP | DRAG;
}

glm::vec2 Joystick::ToLocal(const glm::vec2& screen) const
{
    auto* rect = GetSceneObject().GetComponent<engine::UiRect>();
    engine::UiSystem* ui = engine::UiSystem::Current();
    // Without a rectangle or a UI system the pixels themselves serve as the plane, with y negated
    // because it grows downwards on the screen: (30, 40) becomes (30, −40).
    if (!rect || !ui)
        return {screen.x, -screen.y}; // pixels with y up
    return ui->ScreenToLocal(*rect, screen);
}

void Joystick::OnPointerDown(const engine::UiPointerEvent& event)
{
    if (!controlEnabled || pointerId >= 0)
        return;
    pointerId = event.pointerId;
    // Copied again at each press, so a range or dead zone changed after OnCreate takes effect with
    // the next finger press.
    logic.range = range;
    logic.deadZone = deadZone;
    logic.Press(ToLocal(event.position));
    Show();
    // Raised last, so a listener that asks IsTouched already gets true.
    OnJoystickTouched().Invoke();
}

void Joystick::OnDrag(const engine::UiPointerEvent& event)
{
    if (event.pointerId == pointerId)
        logic.Drag(ToLocal(event.position));
}

void Joystick::OnPointerUp(const engine::UiPointerEvent& event)
{
    if (event.pointerId != pointerId)
        return;
    logic.Release();
    pointerId = -1;
    Show();
}

void Joystick::ReadKeys()
{
    using engine::Key;
    const glm::vec2 axis(Axis(Key::Left, Key::A, Key::Right, Key::D),
                         Axis(Key::Down, Key::S, Key::Up, Key::W));
    // Zero is passed on while control is off, so an earlier direction doesn't linger in the logic.
    logic.SetKeyAxis(controlEnabled ? axis : glm::vec2(0.0f));
    const bool held = controlEnabled && (axis.x != 0.0f || axis.y != 0.0f);
    // Raised on the step from no direction to some direction, not on every frame a key is held. It
    // stays silent while a finger is down, as that press has raised it already.
    if (held && !keysWereHeld && pointerId < 0)
        OnJoystickTouched().Invoke();
    keysWereHeld = held;
}

void Joystick::OnUpdate()
{
    if (pointerId >= 0)
    {
        // Follow the finger every frame, also before a drag has formally begun.
        if (const engine::Input::Pointer* pointer = engine::Input::FindPointer(pointerId))
            logic.Drag(ToLocal(pointer->position));
        else if (engine::UiSystem* ui = engine::UiSystem::Current(); ui && !ui->IsPointerDown(pointerId))
        {
            // A pointer that vanished without its up event arriving here would keep the stick held
            // and block later presses, so it is let go.
            logic.Release();
            pointerId = -1;
        }
    }
    ReadKeys();
    Show();
}

void Joystick::Show()
{
    if (!background.IsAlive())
        return;
    // Keys alone don't count as pressed: under keyboard play the base rests at `restBase`, or
    // stays hidden with `hideWhenReleased`.
    const bool pressed = logic.IsPressed() && controlEnabled;
    if (hideWhenReleased)
        background->SetActive(pressed);
    const glm::vec2 base = pressed ? logic.GetBase() : restBase;
    background->GetTransform().SetLocalPosition(glm::vec3(base, 0.0f));
    if (handle.IsAlive())
        handle->GetTransform().SetLocalPosition(glm::vec3(logic.GetHandleOffset(), 0.0f));
}

void Joystick::ReadFields(Joystick& joystick, base::FieldReader& fields)
{
    joystick.range = fields.Float("range", joystick.range);
    joystick.deadZone = fields.Float("deadZone", joystick.deadZone);
    joystick.hideWhenReleased = fields.Bool("hideWhenReleased", joystick.hideWhenReleased);
    if (joystick.range <= 0.0f)
        fields.Fail("range", "must be above 0");
}

void Joystick::Shutdown()
{
    onJoystickTouchedSlot.Shutdown();
}

} // namespace gamekit
