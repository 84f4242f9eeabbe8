/*
 * Drives coroutine routines by ticking a World by hand at 1/60 s per frame, so that each wait can
 * be checked as an exact number of frames. A host component starts the routines, and they report
 * through references to locals of the test. Covered are frame and time waits, nesting, stopping,
 * conditions and named delayed calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::test
{
namespace
{
constexpr double FRAME = 1.0 / 60.0;

// Adds nothing to Component; the tests only need something that can own routines and invokes.
struct Host : Component
{
};

// Records the frame at which each step of a routine ran.
Routine Steps(std::vector<std::int64_t>& frames)
{
    frames.push_back(Time::FrameCount());
    co_await NextFrame{};
    frames.push_back(Time::FrameCount());
    co_await WaitFrames{3};
    frames.push_back(Time::FrameCount());
    co_await WaitSeconds{0.5f};
    frames.push_back(Time::FrameCount());
}

TEST(Routine, WaitsCountFramesAndSecondsOnTheFixedClock)
{
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    world.Tick(FRAME); // frame 1
    std::vector<std::int64_t> frames;
    host->StartRoutine(Steps(frames));
    for (int i = 0; i < 60; ++i)
        world.Tick(FRAME);
    // Started during frame 1 (outside a tick counts as frame 1), next frame 2, three frames later 5,
    // then half a second of 1/60 frames: 30 frames later.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 5, 35}));
    // A routine that has run to its end is no longer counted by the world.
    EXPECT_EQ(world.GetRoutineCount(), 0u);
}

TEST(Routine, ScaledWaitsStopWithTimeButRealtimeWaitsGoOn)
{
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    bool scaledDone = false;
    bool realDone = false;
    // The flag comes in as a parameter, not a capture: the closure is a temporary that dies with
    // this statement, while the coroutine resumes later and would read captures through it.
    host->StartRoutine([](bool& done) -> Routine {
        co_await WaitSeconds{0.1f};
        done = true;
    }(scaledDone));
    host->StartRoutine([](bool& done) -> Routine {
        co_await WaitSecondsRealtime{0.1f};
        done = true;
    }(realDone));
    world.SetTimeScale(0.0f);
    // Twelve frames are 0.2 s of real time, twice the wait, so only the zero time scale can hold
    // the first routine back.
    for (int i = 0; i < 12; ++i)
        world.Tick(FRAME);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
}

Routine Inner(std::vector<std::string>& log)
{
    log.push_back("inner begin");
    co_await NextFrame{};
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log)
{
    log.push_back("outer begin");
    co_await Inner(log);
    log.push_back("outer end");
}

TEST(Routine, NestedRoutineRunsToItsEndFirst)
{
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(Outer(log));
    // Starting runs the routine at once up to its first wait, through the nested call as well,
    // before any tick.
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    world.Tick(FRAME);
    world.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST(Routine, StopsWhenStoppedOrWhenItsOwnerIsDestroyed)
{
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    int ticks = 0;
    auto counting = [](int& n) -> Routine {
        while (true)
        {
            ++n;
            co_await NextFrame{};
        }
    };
    const RoutineId id = host->StartRoutine(counting(ticks));
    world.Tick(FRAME);
    host->StopRoutine(id);
    world.Tick(FRAME);
    // One count comes from the start itself and one from the first tick; the stop comes before the
    // second tick.
    EXPECT_EQ(ticks, 2);

    host->StartRoutine(counting(ticks));
    SceneObject::Destroy(&host->GetSceneObject());
    world.Tick(FRAME);
    world.Tick(FRAME);
    // The restart counts once immediately. Destroying the owner then ends the endless loop before
    // either tick can resume it.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(world.GetRoutineCount(), 0u);
}

TEST(Routine, WaitUntilAndDelayedInvoke)
{
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    bool flag = false;
    bool resumed = false;
    host->StartRoutine([](bool& f, bool& r) -> Routine {
        co_await WaitUntil{[&f] { return f; }};
        r = true;
    }(flag, resumed));
    int calls = 0;
    host->RegisterInvokable("Ping", [&calls] { ++calls; });
    host->Invoke("Ping", 0.1f);
    // Five frames fall one short of the six that 0.1 s needs, so the call is still pending.
    for (int i = 0; i < 5; ++i)
        world.Tick(FRAME);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    flag = true;
    for (int i = 0; i < 2; ++i)
        world.Tick(FRAME);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(calls, 1); // 0.1 s = 6 frames
    host->Invoke("Ping", 1.0f);
    host->CancelInvoke("Ping");
    // Ninety frames are 1.5 s, well past the cancelled one second delay.
    for (int i = 0; i < 90; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace engine::test
