/*
 * Injects pointer, key and text events straight into Input and checks both the lasting state and
 * what is reported for one frame only. BeginFrame marks the frame boundary: it clears events,
 * presses, releases and text, while held pointers and keys stay. The last test goes through
 * SdlEventPump instead, to show that pumping without a window adds nothing.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"

namespace engine::test
{
namespace
{
// Input is static and would carry held keys and pointers from one test into the next, so it is
// reset on both sides of each test.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, PointerGoesDownDragsAndLiftsAsEvents)
{
    Input::BeginFrame();
    Input::InjectPointerDown(0, {100, 200});
    Input::InjectPointerMove(0, {110, 190});
    ASSERT_EQ(Input::GetPointerEvents().size(), 2u);
    EXPECT_EQ(Input::GetPointerEvents()[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(Input::GetPointerEvents()[1].type, PointerEvent::Type::Drag);
    // The delta is the new position minus the last one: (110, 190) - (100, 200) = (10, -10).
    EXPECT_EQ(Input::GetPointerEvents()[1].delta, glm::vec2(10, -10));
    ASSERT_NE(Input::FindPointer(0), nullptr);
    EXPECT_TRUE(Input::FindPointer(0)->pressedThisFrame);

    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerEvents().empty());
    EXPECT_TRUE(Input::IsAnyPointerDown());
    EXPECT_FALSE(Input::FindPointer(0)->pressedThisFrame);
    // The position of the press outlives the frame and the drag, so the whole drag distance can
    // still be measured.
    EXPECT_EQ(Input::FindPointer(0)->downPosition, glm::vec2(100, 200));
    Input::InjectPointerUp(0, {120, 180});
    ASSERT_EQ(Input::GetPointerEvents().size(), 1u);
    EXPECT_EQ(Input::GetPointerEvents()[0].type, PointerEvent::Type::Up);
    // A lift can move the pointer too. Its delta counts from the last drag position (110, 190),
    // not from the press, which would give (20, -20).
    EXPECT_EQ(Input::GetPointerEvents()[0].delta, glm::vec2(10, -10));
    EXPECT_FALSE(Input::IsAnyPointerDown());
    // The mouse position keeps the place of the lift although no pointer is down any more.
    EXPECT_EQ(Input::GetMousePosition(), glm::vec2(120, 180));
}

TEST_F(InputTest, StrayMovesAndLiftsAreIgnoredAndARepeatedPressLiftsFirst)
{
    Input::BeginFrame();
    Input::InjectPointerMove(3, {1, 1});
    Input::InjectPointerUp(3, {1, 1});
    EXPECT_TRUE(Input::GetPointerEvents().empty());
    Input::InjectPointerDown(PointerEvent::MOUSE_POINTER, {5, 5});
    Input::InjectPointerDown(1, {50, 50});
    EXPECT_EQ(Input::GetPointers().size(), 2u);
    EXPECT_EQ(Input::GetPointers()[0].id, PointerEvent::MOUSE_POINTER); // in the order they went down
    // Pointer 1 is still down, so this one call adds two events, a lift and a press. With the two
    // earlier presses that makes four, and downs and lifts stay paired for whoever reads the
    // events.
    Input::InjectPointerDown(1, {60, 60});
    const auto& events = Input::GetPointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(events[3].type, PointerEvent::Type::Down);
    EXPECT_EQ(Input::GetPointers().size(), 2u);
}

TEST_F(InputTest, KeysAreHeldPressedAndReleasedPerFrame)
{
    Input::BeginFrame();
    Input::InjectKeyDown(Key::Space);
    Input::InjectKeyDown(Key::Space); // repeats are not new presses
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    // The release comes in a later frame than the press, so the key is reported as up without also
    // being reported as down.
    Input::InjectKeyUp(Key::Space);
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Input::InjectKeyUp(Key::Escape); // never went down
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(InputTest, TextGathersForOneFrame)
{
    Input::BeginFrame();
    Input::InjectText("ab");
    // One character of three UTF-8 bytes, appended to the text already gathered in this frame.
    Input::InjectText("\xE4\xBD\xA0"); // 你
    EXPECT_EQ(Input::GetTextInput(), "ab\xE4\xBD\xA0");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetTextInput().empty());
    Input::SetTextInputActive(true); // no video subsystem in tests: only the flag changes
    EXPECT_TRUE(Input::IsTextInputActive());
    Input::SetTextInputActive(false);
}

TEST_F(InputTest, PumpWithoutAWindowReportsNothing)
{
    Input::BeginFrame();
    const WindowEvents events = SdlEventPump::Pump();
    EXPECT_FALSE(events.quitRequested);
    EXPECT_FALSE(events.resized);
    EXPECT_TRUE(Input::GetPointerEvents().empty());
}

} // namespace
} // namespace engine::test
