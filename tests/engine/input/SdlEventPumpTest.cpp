/*
 * Pushes hand-made SDL events into SDL's queue, pumps them, and checks the result in Input and in
 * the returned WindowEvents. Input holds pointers, keys and text, while quit and focus come back
 * from Pump. The fixture starts the events subsystem, fixes the screen size and begins a frame, so
 * a test only begins another one when it wants the earlier events gone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"

namespace engine::test
{
namespace
{
// Events pushed into SDL's queue come out of the pump as the platform's own would.
class SdlEventPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            GTEST_SKIP() << "SDL events are not available: " << SDL_GetError();
        // Finger positions arrive as fractions of the screen, so the expected pixels in the tests
        // depend on this size.
        Device::SetScreenSize(720, 1280);
        Input::Reset();
        Input::BeginFrame();
    }
    void TearDown() override
    {
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // SDL_PushEvent copies the event into the queue, so a local is enough. It returns 0 for a
    // filtered event and a negative number on failure, hence the comparison with 1.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, and motion and button events lay out their fields differently, so
        // only the member that matches the type may be filled.
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        }
        else
        {
            event.button.x = x;
            event.button.y = y;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.which = which;
        }
        return event;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
};

TEST_F(SdlEventPumpTest, MouseAndFingersBecomePointersAndTouchMiceAreDropped)
{
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Mouse(SDL_MOUSEMOTION, 15, 25));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID)); // SDL's copy of a finger
    Push(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERMOTION, 7001, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f)); // never went down
    Push(Mouse(SDL_MOUSEBUTTONUP, 15, 25));
    SdlEventPump::Pump();
    const auto& events = Input::GetPointerEvents();
    // Seven events went in. The touch mouse press and the motion of the unknown finger are
    // dropped, which leaves three from the mouse and two from the finger.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].pointerId, PointerEvent::MOUSE_POINTER);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Drag);
    EXPECT_EQ(events[2].pointerId, 0);
    // 0.5 * 720 = 360 and 0.25 * 1280 = 320.
    EXPECT_EQ(events[2].position, glm::vec2(360, 320)); // 0..1 of the screen
    EXPECT_EQ(events[3].position, glm::vec2(360, 640));
    EXPECT_EQ(events[4].type, PointerEvent::Type::Up);
    ASSERT_EQ(Input::GetPointers().size(), 1u);
    // The mouse has lifted, so the finger is the one pointer left. SDL's id 7001 has become
    // pointer 0.
    EXPECT_EQ(Input::GetPointers()[0].id, 0);

    Input::BeginFrame();
    Push(Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
    SdlEventPump::Pump();
    EXPECT_FALSE(Input::IsAnyPointerDown());
}

TEST_F(SdlEventPumpTest, KeysTextAndWindowEventsAreReported)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "hé");
    Push(text);
    // Prepared here but pushed only after the first pump, so that Escape is already held when the
    // focus goes.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    WindowEvents events = SdlEventPump::Pump();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::GetTextInput(), "hé");
    EXPECT_TRUE(events.quitRequested);
    // The first pump saw no focus event, so it must not report a change.
    EXPECT_FALSE(events.focusChanged);

    Push(focus);
    events = SdlEventPump::Pump();
    EXPECT_TRUE(events.focusChanged);
    EXPECT_FALSE(events.focused);
    EXPECT_FALSE(Input::GetKey(Key::Escape)); // held keys are let go when the focus goes
}

} // namespace
} // namespace engine::test
