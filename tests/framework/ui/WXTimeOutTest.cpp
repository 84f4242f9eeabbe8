/*
 * Shows that a time-out set through WXTimeOut changes nothing: the returned handle is empty, the
 * routine runs on past the limit, and cancelling does not stop it.
 */
#include "framework/ui/assets/WXTimeOut.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/ui/routine/RoutineManager.h"

namespace KorvelFramework
{
namespace
{

TEST(WXTimeOut, SetsNoTimeOutAndCancelsNothing)
{
    engine::World world;
    int delayed = 0;
    int timedOut = 0;
    RoutineHandle routine = RoutineManager::Instance().Delay(0.5f, [&] { ++delayed; });
    EXPECT_TRUE(WXTimeOut::TimeOut(0.1f, routine, [&] { ++timedOut; }).IsEmpty());
    // Reaches 0.3 s, past the 0.1 s limit but short of the 0.5 s delay.
    for (int i = 0; i < 3; ++i)
        world.Tick(0.1);
    EXPECT_TRUE(routine.IsRunning()) << "past the time-out the routine runs on";
    WXTimeOut::CancelTimeOut(routine);
    EXPECT_TRUE(routine.IsRunning());
    for (int i = 0; i < 3; ++i)
        world.Tick(0.1);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(timedOut, 0);
    WXTimeOut::CancelTimeOut(RoutineHandle());
}

} // namespace
} // namespace KorvelFramework
