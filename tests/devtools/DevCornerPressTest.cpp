/*
 * Plays touches frame by frame into a detector that opens the panels after a long press in a
 * screen corner while the menu is shown. Update returns true on the frame that completes a hold.
 * The detector remembers the hold between calls, so the table test makes a new one for each case,
 * while the lifting test keeps one on purpose.
 */
#include <vector>

#include <gtest/gtest.h>

#include "devtools/DevCornerPress.h"

namespace KorvelDevTools
{
namespace
{
// Corners are judged against this size: {710, 1270} lies 10 units from the right and bottom sides.
const glm::vec2 SCREEN(720.0f, 1280.0f);

// Start and current position are set apart so that a case can begin in a corner and end outside
// it.
engine::Input::Pointer Finger(glm::vec2 down, glm::vec2 now)
{
    engine::Input::Pointer pointer;
    pointer.downPosition = down;
    pointer.position = now;
    return pointer;
}

// Holds `pointers` for `seconds` at 60 frames a second; the number of frames the hold opened the panels.
int Hold(DevCornerPress& corner, double seconds, bool menuShown, const std::vector<engine::Input::Pointer>& pointers)
{
    int opened = 0;
    // 2.5 s makes 150 frames and 0.1 s makes 6.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame)
        opened += corner.Update(1.0 / 60.0, menuShown, pointers, SCREEN) ? 1 : 0;
    return opened;
}

TEST(DevCornerPressTest, OnlyAWholeHoldInACornerOfTheMenuOpensThePanelsOnce)
{
    struct Case
    {
        const char* name;
        double seconds;
        bool menuShown;
        std::vector<engine::Input::Pointer> pointers;
        int opened;
    };
    // The needed time lies above 1.5 s and at most 2.5 s. {10, 640} is near one side only, which
    // is not enough, and two fingers fail even with each in a corner.
    const std::vector<Case> cases = {
        {"top left, 2.5 s", 2.5, true, {Finger({10, 10}, {12, 14})}, 1},
        {"bottom right, 2.5 s", 2.5, true, {Finger({710, 1270}, {705, 1262})}, 1},
        {"held on for 6 s: still once", 6.0, true, {Finger({10, 1270}, {10, 1270})}, 1},
        {"too short", 1.5, true, {Finger({10, 10}, {10, 10})}, 0},
        {"not on the menu", 2.5, false, {Finger({10, 10}, {10, 10})}, 0},
        {"the middle of the screen", 2.5, true, {Finger({360, 640}, {360, 640})}, 0},
        {"an edge, not a corner", 2.5, true, {Finger({10, 640}, {10, 640})}, 0},
        {"slid out of the corner", 2.5, true, {Finger({10, 10}, {300, 300})}, 0},
        {"two fingers", 2.5, true, {Finger({10, 10}, {10, 10}), Finger({710, 10}, {710, 10})}, 0},
    };
    for (const Case& c : cases)
    {
        DevCornerPress corner;
        EXPECT_EQ(Hold(corner, c.seconds, c.menuShown, c.pointers), c.opened) << c.name;
    }
}

TEST(DevCornerPressTest, LiftingTheFingerStartsOver)
{
    DevCornerPress corner;
    const std::vector<engine::Input::Pointer> finger = {Finger({10, 10}, {10, 10})};
    EXPECT_EQ(Hold(corner, 1.5, true, finger), 0);
    EXPECT_EQ(Hold(corner, 0.1, true, {}), 0);
    // With the first 1.5 s still counted this would reach 3 s and open, so 0 proves that the
    // frames without a finger reset the time. The next call adds 1 s without a lift and completes
    // the hold.
    EXPECT_EQ(Hold(corner, 1.5, true, finger), 0);
    EXPECT_EQ(Hold(corner, 1.0, true, finger), 1);
    EXPECT_EQ(Hold(corner, 0.1, true, {}), 0);
    EXPECT_EQ(Hold(corner, 2.5, true, finger), 1); // a new hold opens again
}

} // namespace
} // namespace KorvelDevTools
