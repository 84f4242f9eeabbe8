/*
 * Checks the component that starts the framework and passes the host's frame, fixed-step, late,
 * pause and quit calls on to FrameworkEvent subscribers. Each test adds a loader to its own world,
 * drives the world by Tick, and reads counters that the fixture's handlers raise. Several loaders
 * may exist, but one at a time relays, and another takes over when it goes. The same ticks also
 * move HTTP requests forward.
 */
#include "framework/core/GameLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/FrameworkEvent.h"
#include "framework/core/GI.h"
#include "framework/core/http/HttpManager.h"
#include "tests/framework/core/RawServer.h"

using KorvelFramework::FrameworkEvent;
using KorvelFramework::GameLoader;

namespace
{
// Counts every relayed event; unsubscribes when done so later tests start clean.
class GameLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ids.update = FrameworkEvent::HostUpdate.Subscribe([this] { ++updates; });
        ids.fixed = FrameworkEvent::HostFixedUpdate.Subscribe([this] { ++fixedSteps; });
        ids.late = FrameworkEvent::HostLateUpdate.Subscribe([this] { ++lateUpdates; });
        ids.pause = FrameworkEvent::HostApplicationPause.Subscribe([this](bool paused) { pauses.push_back(paused); });
        ids.quit = FrameworkEvent::HostApplicationQuit.Subscribe([this] { ++quits; });
    }
    void TearDown() override
    {
        // The handlers hold this fixture's address while the events are static and outlive it, so
        // each handler has to go before the fixture does.
        FrameworkEvent::HostUpdate.Unsubscribe(ids.update);
        FrameworkEvent::HostFixedUpdate.Unsubscribe(ids.fixed);
        FrameworkEvent::HostLateUpdate.Unsubscribe(ids.late);
        FrameworkEvent::HostApplicationPause.Unsubscribe(ids.pause);
        FrameworkEvent::HostApplicationQuit.Unsubscribe(ids.quit);
    }
    // Adding the component is enough to start the framework; a test can see it started as soon as
    // this returns, before any tick.
    GameLoader* MakeLoader()
    {
        return engine::SceneObject::Create("GameLoader")->AddComponent<GameLoader>();
    }

    engine::World world;
    struct
    {
        engine::Event<>::Id update = 0, fixed = 0, late = 0, quit = 0;
        engine::Event<bool>::Id pause = 0;
    } ids;
    int updates = 0;
    int fixedSteps = 0;
    int lateUpdates = 0;
    int quits = 0;
    std::vector<bool> pauses;
};
} // namespace

TEST_F(GameLoaderTest, StartsTheFrameworkAndPersists)
{
    GameLoader* loader = MakeLoader();
    EXPECT_TRUE(GameLoader::IsInit());
    EXPECT_TRUE(KorvelFramework::GI::IsStarted());
    EXPECT_TRUE(loader->GetSceneObject().IsKeptAcrossScenes());

    // The new scene needs no content, because only the survival of the loader's object across the
    // change matters.
    world.RegisterScene("Level", [](engine::World&) {});
    world.LoadScene("Level");
    world.Tick(0.02);
    world.Tick(0.02);
    EXPECT_FALSE(loader->IsDestroyRequested());
    EXPECT_EQ(updates, 2);
}

TEST_F(GameLoaderTest, RelaysFrameStepAndLateEvents)
{
    MakeLoader();
    // This tick makes one fixed step and the next makes two, with 0.01 s left over. Update and
    // late update run once per tick whatever its length.
    world.Tick(0.02);
    world.Tick(0.05);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(lateUpdates, 2);
    EXPECT_EQ(fixedSteps, 3); // 0.07 s of physics steps of 0.02 s
}

TEST_F(GameLoaderTest, PauseResumeAndQuit)
{
    MakeLoader();
    world.Tick(0.02);
    engine::Application::SetPaused(world, true);
    engine::Application::SetPaused(world, false);
    // No tick follows, so pause, resume and quit must each have reached the subscribers within the
    // call itself.
    world.SendApplicationQuit();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
}

TEST_F(GameLoaderTest, SecondLoaderStartsNothingAndRelaysNothing)
{
    GameLoader* first = MakeLoader();
    // Capturing starts after the first loader, so a start message found here could only come from
    // the second.
    base::LogCapture capture;
    GameLoader* second = MakeLoader();
    world.Tick(0.02);
    EXPECT_FALSE(capture.Contains("KVFramework Init Start"));
    EXPECT_EQ(updates, 1);
    // Exactly one of the two relays; which one is left open.
    EXPECT_TRUE(first->IsRelaying() != second->IsRelaying());

    // When the relaying loader goes, the other takes over.
    engine::SceneObject::Destroy(first->IsRelaying() ? &first->GetSceneObject() : &second->GetSceneObject());
    // The count stood at 1, so 3 after two ticks means the handover neither lost a frame nor
    // relayed one twice.
    world.Tick(0.02);
    world.Tick(0.02);
    EXPECT_EQ(updates, 3);
}

TEST_F(GameLoaderTest, ThrowingSubscriberDoesNotStopTheOthers)
{
    base::LogCapture capture;
    // Subscribed between the fixture's handler and the counting one below, so the counts show that
    // handlers on both sides of the throw still ran.
    const auto throwing = FrameworkEvent::HostUpdate.Subscribe([] { throw std::runtime_error("subscriber broke"); });
    int after = 0;
    const auto later = FrameworkEvent::HostUpdate.Subscribe([&] { ++after; });
    MakeLoader();
    world.Tick(0.02);
    FrameworkEvent::HostUpdate.Unsubscribe(throwing);
    // This handler refers to a local variable and must not stay in the static event after the
    // test.
    FrameworkEvent::HostUpdate.Unsubscribe(later);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.Contains("subscriber broke"));
}

TEST_F(GameLoaderTest, FramesPumpTheHttpClient)
{
    sinkhaven_test::RawServer server(sinkhaven_test::RawServer::Mode::AnswerOk);
    MakeLoader();
    // An answer with an empty body would leave this empty and keep the loop waiting, hence the ok
    // put in front of the text.
    std::string answer;
    KorvelFramework::HttpManager::Instance().Get(
        server.Url("/time"), [&](const std::string& text) { answer = "ok" + text; },
        [&](const std::string&) { answer = "failed"; });
    // The deadline turns a request that never ends into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer.empty() && std::chrono::steady_clock::now() < deadline)
    {
        world.Tick(0.016);
        // Ticks alone pass only game time; the pause gives the transfer real time between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(server.Accepted(), 1);
}
