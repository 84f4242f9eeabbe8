/*
 * Tests delayed calls, coroutines and the queue that brings work from other threads to the main
 * thread. All three are driven by a host object in the test's world, so nothing moves on until
 * world.Tick() runs a frame. Delays count scaled game time, while a started routine runs at once
 * to its first wait and then goes on once per frame. Queued actions run inside a tick, on the
 * thread that calls it.
 */
#include "framework/ui/routine/RoutineManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "base/Log.h"
#include "engine/core/World.h"

using KorvelFramework::RoutineHandle;
using KorvelFramework::RoutineManager;

namespace
{
// Seconds per tick. The non-zero delays that are meant to fire, 0.45 and 0.25, lie between two
// multiples of it, so rounding cannot move a call to another frame.
constexpr double FRAME = 0.1;

class RoutineManagerTest : public ::testing::Test
{
protected:
    // Each test has its own world, so the host (which drains the main-thread queue) is made anew.
    void SetUp() override { ASSERT_NE(routines.GetRunObject(), nullptr); }

    // Declared before the manager reference and asked for its host in SetUp, so a world exists by
    // the time the host is made.
    engine::World world;
    RoutineManager& routines = RoutineManager::Instance();
};

// Counts first and waits afterwards: with total 3 it counts 1 at the start, 2 and 3 on the next
// two frames, and ends on the third. The counter is held by reference and must outlive the
// routine.
engine::Routine CountFrames(int& frames, int total)
{
    for (int i = 0; i < total; ++i)
    {
        ++frames;
        co_await engine::NextFrame{};
    }
}
} // namespace

TEST_F(RoutineManagerTest, HostIsOnePersistentObject)
{
    KorvelFramework::RoutineHost* host = routines.GetRunObject();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetSceneObject().GetName(), "RoutineHost");
    EXPECT_TRUE(host->GetSceneObject().IsKeptAcrossScenes());
    EXPECT_EQ(routines.GetRunObject(), host);
}

TEST_F(RoutineManagerTest, ZeroDelayRunsOnTheNextFrameNotAtOnce)
{
    int calls = 0;
    std::int64_t ranOnFrame = -1;
    std::int64_t innerRanOnFrame = -1;
    routines.Delay(0.0f, [&] {
        ++calls;
        ranOnFrame = world.GetFrameCount();
        // Started from inside a frame, a zero delay still waits for the following frame.
        routines.Delay(0.0f, [&] { innerRanOnFrame = world.GetFrameCount(); });
    });
    EXPECT_EQ(calls, 0);
    world.Tick(FRAME);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(innerRanOnFrame, -1);
    world.Tick(FRAME);
    EXPECT_EQ(innerRanOnFrame, ranOnFrame + 1);
}

TEST_F(RoutineManagerTest, DelayFollowsScaledGameTime)
{
    int calls = 0;
    // Four frames give 0.4 seconds, still short of 0.45; the fifth gives 0.5 and makes the call.
    RoutineHandle handle = routines.Delay(0.45f, [&] { ++calls; });
    for (int i = 0; i < 4; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(handle.IsRunning());
    // Ten frames would add a full second at normal speed, but at scale zero they add nothing to
    // the delay.
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        world.Tick(FRAME); // a paused game clock holds the call back
    EXPECT_EQ(calls, 0);
    world.SetTimeScale(1.0f);
    world.Tick(FRAME);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.IsRunning());
    // One more frame shows that the delay fires once and does not repeat.
    world.Tick(FRAME);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineManagerTest, StopCancelsAndEmptyHandlesAreIgnored)
{
    int calls = 0;
    RoutineHandle handle = routines.Delay(0.2f, [&] { ++calls; });
    routines.Stop(handle);
    // Stopping a stopped routine again, or an empty handle, must do nothing.
    routines.Stop(handle);
    routines.Stop(RoutineHandle());
    EXPECT_FALSE(handle.IsRunning());
    // Half a second of frames, well past the 0.2 second delay, so a call that was not cancelled
    // would show.
    for (int i = 0; i < 5; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineManagerTest, StopByTheRoutineObjectEndsThatRoutineOnly)
{
    int stopped = 0;
    int kept = 0;
    engine::Routine first = CountFrames(stopped, 10);
    // Must be read before the move below, which hands the routine over to the manager.
    const engine::Routine::Handle firstRoutine = first.Get();
    RoutineHandle firstHandle = routines.StartRoutine(std::move(first));
    RoutineHandle other = routines.StartRoutine(CountFrames(kept, 10));
    world.Tick(FRAME);
    routines.Stop(firstRoutine);
    EXPECT_FALSE(firstHandle.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    for (int i = 0; i < 3; ++i)
        world.Tick(FRAME);
    // stopped is 1 at the start and 2 after the first frame, then stays. kept goes on: 1 at the
    // start, plus 1, plus 3 frames makes 5. Both could count to 10, so neither ended by itself.
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(kept, 5);

    // A routine object that has ended, was never started or holds nothing names no routine.
    routines.Stop(firstRoutine);
    int idle = 0;
    engine::Routine notStarted = CountFrames(idle, 1);
    routines.Stop(notStarted.Get());
    routines.Stop(engine::Routine::Handle{});
    EXPECT_TRUE(other.IsRunning());
    world.Tick(FRAME);
    EXPECT_EQ(kept, 6);
}

TEST_F(RoutineManagerTest, RoutinesRunByHandleAndByName)
{
    int frames = 0;
    RoutineHandle handle = routines.StartRoutine(CountFrames(frames, 3));
    EXPECT_EQ(frames, 1); // runs at once up to its first wait
    EXPECT_TRUE(handle.IsRunning());
    for (int i = 0; i < 4; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(handle.IsRunning());

    int named = 0;
    // What is registered is a factory, so starting by name creates a new routine; an unknown name
    // gives an empty handle.
    routines.GetRunObject()->RegisterRoutine("Pulse", [&named] { return CountFrames(named, 2); });
    EXPECT_TRUE(routines.StartRoutine("Pulse").IsRunning());
    EXPECT_TRUE(routines.StartRoutine("Unknown").IsEmpty());
    world.Tick(FRAME);
    EXPECT_EQ(named, 2);
}

TEST_F(RoutineManagerTest, RoutinesSurviveSceneLoads)
{
    world.RegisterScene("Next", [](engine::World&) {});
    int calls = 0;
    // The scene changes before the delay is over. The host is kept across scenes, so the waiting
    // call survives and four frames, 0.4 seconds, are enough for it.
    routines.Delay(0.25f, [&] { ++calls; });
    world.LoadScene("Next");
    for (int i = 0; i < 4; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(world.GetSceneName(), "Next");
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineManagerTest, ActionsFromOtherThreadsRunOnTheMainThread)
{
    constexpr int THREADS = 4;
    constexpr int EACH = 250;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Plain int and bool suffice, because the posted actions change them inside Tick and the loop
    // below reads them on that same thread.
    int ran = 0; // touched only on the main thread
    bool offMain = false;
    std::vector<std::thread> posters;
    for (int t = 0; t < THREADS; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < EACH; ++i)
                RoutineManager::ExecuteOnMainThread([&] {
                    ++ran;
                    offMain = offMain || std::this_thread::get_id() != mainThread;
                });
        });
    // Frames turn while the posters run.
    while (ran < THREADS * EACH)
    {
        world.Tick(FRAME);
        std::this_thread::yield();
        // Gives up after 100000 frames, so a lost action ends in a failed check and not in an
        // endless loop.
        if (ran < THREADS * EACH && world.GetFrameCount() > 100000)
            break;
    }
    // Joined after the early exit as well, since the actions refer to locals of this test and a
    // joinable thread must not be destroyed.
    for (std::thread& poster : posters)
        poster.join();
    // After the join nothing more can be posted, so this frame runs whatever is left in the queue.
    world.Tick(FRAME);
    EXPECT_EQ(ran, THREADS * EACH);
    EXPECT_FALSE(offMain);
}

TEST_F(RoutineManagerTest, QueuedActionsPostedWhileDrainingWaitAFrameAndFailuresStayLocal)
{
    base::LogCapture capture;
    std::vector<std::string> order;
    RoutineManager::ExecuteOnMainThread([&] {
        order.push_back("first");
        // Posted from inside a running action, so it belongs to the next frame. Otherwise an
        // action that posts itself again would keep one frame going forever.
        RoutineManager::ExecuteOnMainThread([&] { order.push_back("posted while draining"); });
    });
    // The exception must be caught and logged for this action alone; the one queued behind it
    // still runs in the same frame.
    RoutineManager::ExecuteOnMainThread([] { throw std::runtime_error("bad action"); });
    RoutineManager::ExecuteOnMainThread([&] { order.push_back("after the failure"); });
    world.Tick(FRAME);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after the failure"}));
    EXPECT_TRUE(capture.Contains("bad action"));
    world.Tick(FRAME);
    EXPECT_EQ(order.back(), "posted while draining");
}
