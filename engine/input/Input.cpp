/*
 * Keeps the current frame's pointer, key and text input in one shared State and hands it to
 * readers. BeginFrame empties the per-frame part (events, presses, releases, text), the Inject
 * calls fill it again, and the getters read it until the next BeginFrame. Held pointers and held
 * keys carry over between frames, because a drag, a lift or a key release counts only for
 * something recorded as down. References returned by the getters show the live containers, so
 * later Inject calls change what they hold.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include <SDL.h>

#include "engine/core/ServiceSlot.h"

namespace engine
{
namespace
{
struct State
{
    std::vector<PointerEvent> events;
    std::vector<Input::Pointer> pointers;
    // Survives BeginFrame, unlike pressed and released. A key tapped within one frame ends with
    // pressed and released both true and held false.
    std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> released{};
    std::string text;
    glm::vec2 mouse{0.0f};
    bool textInput = false;
};

ServiceSlot<State> stateSlot;

State& Get() { return stateSlot.Get(); }

// Values outside the enum, negative ones included, land on slot 0, the slot of Key::Unknown. The
// key injections skip that slot, so reading a bad key gives false instead of running past the
// arrays.
std::size_t Index(Key key)
{
    const auto index = static_cast<std::size_t>(key);
    return index < static_cast<std::size_t>(Key::Count) ? index : 0;
}

// The result points into the pointers vector, so adding or erasing a pointer invalidates it.
Input::Pointer* Find(int pointerId)
{
    for (Input::Pointer& pointer : Get().pointers)
        if (pointer.id == pointerId)
            return &pointer;
    return nullptr;
}

// A drag or a lift of a held pointer; pointers that are not down are ignored.
void MoveHeld(int pointerId, const glm::vec2& position, bool lift)
{
    State& state = Get();
    state.mouse = position;
    Input::Pointer* pointer = Find(pointerId);
    if (!pointer)
        return;
    // Taken before the stored position is overwritten: from (10, 10) to (14, 9) the delta is (4,
    // -1). A lift carries its last movement in the same way.
    const glm::vec2 delta = position - pointer->position;
    pointer->position = position;
    state.events.push_back({lift ? PointerEvent::Type::Up : PointerEvent::Type::Drag, pointerId, position, delta});
    if (lift)
        std::erase_if(state.pointers, [pointerId](const Input::Pointer& p) { return p.id == pointerId; });
}
} // namespace

void Input::BeginFrame()
{
    State& state = Get();
    state.events.clear();
    state.pressed.fill(false);
    state.released.fill(false);
    state.text.clear();
    for (Pointer& pointer : state.pointers)
        pointer.pressedThisFrame = false;
}

// The text input flag survives because it mirrors what was last asked of SDL, and a reset makes no
// SDL call.
void Input::Reset()
{
    const bool textInput = Get().textInput;
    Get() = State{};
    Get().textInput = textInput;
}

void Input::InjectPointerDown(int pointerId, const glm::vec2& position)
{
    State& state = Get();
    state.mouse = position;
    // The made-up Up event copies the old position before the erase, which invalidates held.
    if (Pointer* held = Find(pointerId))
    {
        // A second press without a release (a lost event): treat it as lifted first.
        state.events.push_back({PointerEvent::Type::Up, pointerId, held->position, glm::vec2(0.0f)});
        std::erase_if(state.pointers, [pointerId](const Pointer& p) { return p.id == pointerId; });
    }
    state.pointers.push_back({pointerId, position, position, true});
    state.events.push_back({PointerEvent::Type::Down, pointerId, position, glm::vec2(0.0f)});
}

void Input::InjectPointerMove(int pointerId, const glm::vec2& position) { MoveHeld(pointerId, position, false); }

void Input::InjectPointerUp(int pointerId, const glm::vec2& position) { MoveHeld(pointerId, position, true); }

void Input::InjectKeyDown(Key key)
{
    State& state = Get();
    const std::size_t i = Index(key);
    if (i == 0 || state.held[i])
        return; // key repeat is not a new press
    state.held[i] = true;
    state.pressed[i] = true;
}

void Input::InjectKeyUp(Key key)
{
    State& state = Get();
    const std::size_t i = Index(key);
    if (i == 0 || !state.held[i])
        return;
    state.held[i] = false;
    state.released[i] = true;
}

void Input::InjectText(const std::string& utf8) { Get().text += utf8; }

void Input::InjectMousePosition(const glm::vec2& position) { Get().mouse = position; }

const std::vector<PointerEvent>& Input::GetPointerEvents() { return Get().events; }

const std::vector<Input::Pointer>& Input::GetPointers() { return Get().pointers; }

const Input::Pointer* Input::FindPointer(int pointerId) { return Find(pointerId); }

glm::vec2 Input::GetMousePosition() { return Get().mouse; }

bool Input::GetKey(Key key) { return Get().held[Index(key)]; }

bool Input::GetKeyDown(Key key) { return Get().pressed[Index(key)]; }

bool Input::GetKeyUp(Key key) { return Get().released[Index(key)]; }

const std::string& Input::GetTextInput() { return Get().text; }

// The flag is stored before the SDL check, so headless runs still read back what was asked for.
void Input::SetTextInputActive(bool active)
{
    Get().textInput = active;
    // Without a video subsystem (headless runs) there is no keyboard to show.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool Input::IsTextInputActive() { return Get().textInput; }

} // namespace engine
