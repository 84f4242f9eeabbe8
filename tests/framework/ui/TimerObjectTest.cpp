/*
 * Runs timers created by TimerManager and checks when they fire and what they report. Some tests
 * call Advance with chosen steps, so each result can be worked out by hand; others tick the
 * fixture's world so that frames move the timer. The fixture gives each test a new world and owner
 * object, but the manager is one instance shared by them, and Firings logs what the callback sees.
 */
#include "framework/ui/timer/TimerObject.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/World.h"
#include "framework/ui/routine/RoutineManager.h"
#include "framework/ui/timer/TimerManager.h"

using KorvelFramework::TimerManager;
using KorvelFramework::TimerObject;

namespace
{
// Records every firing with the count and current time the callback saw.
struct Firings
{
    std::vector<std::pair<int, float>> seen;
    TimerObject::Callback Callback()
    {
        // Captures this, so the Firings must stay in place and outlive any firing of the timer.
        return [this](TimerObject& timer) { seen.emplace_back(timer.TriggerCount(), timer.CurTime()); };
    }
};

class TimerObjectTest : public ::testing::Test
{
protected:
    engine::World world;
    engine::SceneObject* owner = engine::SceneObject::Create("Owner");
    TimerManager& timers = TimerManager::Instance();
};
} // namespace

TEST_F(TimerObjectTest, LongFrameFiresOnceAndCarriesTheRemainder)
{
    Firings firings;
    TimerObject* timer = timers.Start(firings.Callback(), 1.0f, owner);
    ASSERT_NE(timer, nullptr);
    // Covers two whole periods, yet one call fires once and takes off one period: 2.5 - 1 leaves
    // 1.5.
    timer->Advance(2.5f);
    ASSERT_EQ(firings.seen.size(), 1u);
    EXPECT_EQ(firings.seen[0].first, 1);
    EXPECT_FLOAT_EQ(timer->CurTime(), 1.5f);
    // A zero step fires again, since the 1.5 s carried over still exceeds the period.
    timer->Advance(0.0f);
    ASSERT_EQ(firings.seen.size(), 2u);
    EXPECT_FLOAT_EQ(timer->CurTime(), 0.5f);
    EXPECT_FLOAT_EQ(timer->AllTime(), 2.5f);
    EXPECT_EQ(timer->TriggerCount(), 2);
}

TEST_F(TimerObjectTest, RunsOnWorldFrames)
{
    Firings firings;
    TimerObject* timer = timers.Start(firings.Callback(), 0.1f, owner, std::string("tag"));
    EXPECT_EQ(std::any_cast<std::string>(timer->Custom), "tag");
    EXPECT_TRUE(timer->IsRunning());
    for (int i = 0; i < 7; ++i)
        world.Tick(0.03);
    // 0.21 s in frames of 0.03 s: firings at 0.12 and 0.21 s of accumulated time, 0.01 s left over.
    EXPECT_EQ(timer->TriggerCount(), 2);
    EXPECT_NEAR(timer->CurTime(), 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(timer->DurationTime(), 0.1f);
}

TEST_F(TimerObjectTest, RestartFiresAtOnceWithCountZero)
{
    Firings firings;
    TimerObject* timer = timers.Start(firings.Callback(), 1.0f, owner);
    timer->Advance(1.2f);
    // Restart clears the count and the current time before it calls back.
    timer->Restart();
    ASSERT_EQ(firings.seen.size(), 2u);
    EXPECT_EQ(firings.seen[1].first, 0);
    EXPECT_FLOAT_EQ(firings.seen[1].second, 0.0f);
    EXPECT_FLOAT_EQ(timer->AllTime(), 0.0f);
    EXPECT_TRUE(timer->IsRunning());
}

TEST_F(TimerObjectTest, ImmediateStartFiresAtOnceWithCountOne)
{
    Firings firings;
    TimerObject* timer = timers.ImmediateStart(firings.Callback(), 1.0f, owner);
    ASSERT_EQ(firings.seen.size(), 1u);
    EXPECT_EQ(firings.seen[0].first, 1);
    timer->Advance(0.5f);
    EXPECT_EQ(firings.seen.size(), 1u);
}

TEST_F(TimerObjectTest, PauseContinueAndKill)
{
    Firings firings;
    TimerObject* timer = timers.Start(firings.Callback(), 1.0f, owner);
    timer->Advance(0.6f);
    timer->Pause();
    // The paused timer drops this step, so 0.6 s remains and a later 0.4 s completes the period.
    timer->Advance(5.0f);
    EXPECT_TRUE(firings.seen.empty());
    EXPECT_FLOAT_EQ(timer->CurTime(), 0.6f);
    timer->Continue();
    timer->Advance(0.4f);
    EXPECT_EQ(firings.seen.size(), 1u);
    timer->Kill();
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_TRUE(timer->IsDestroyRequested());
    // Kill only requests destruction; after a frame the owner no longer holds the component.
    world.Tick(0.1);
    EXPECT_EQ(owner->GetComponent<TimerObject>(), nullptr);
}

TEST_F(TimerObjectTest, WithoutAnObjectTheRoutineHostCarriesTheTimer)
{
    Firings firings;
    TimerObject* timer = timers.Start(firings.Callback(), 1.0f);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(&timer->GetSceneObject(), &KorvelFramework::RoutineManager::Instance().GetRunObject()->GetSceneObject());
}

// Uses no fixture, because the fixture would create a world.
TEST(TimerManagerTest, NoObjectAndNoWorldIsLogged)
{
    base::LogCapture capture;
    EXPECT_EQ(TimerManager::Instance().Start([](TimerObject&) {}, 1.0f), nullptr);
    EXPECT_TRUE(capture.Contains("KVFM.TimerManager.Create.fail runObject not exit"));
}
