/*
 * Checks how scene loads requested from the shared SceneManager take effect when the world ticks.
 * Each test builds its own World, registers scene builders by name, requests a load, ticks once
 * and then reads the current scene name and the state of the returned operation.
 */
#include "framework/core/SceneManager.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/World.h"

using KorvelFramework::LoadSceneMode;
using KorvelFramework::SceneManager;

TEST(SceneManagerTest, LoadsByNameAndReportsCompletion)
{
    engine::World world;
    int built = 0;
    world.RegisterScene("Menu", [&](engine::World&) { ++built; });
    world.RegisterScene("Level", [&](engine::World&) { ++built; });
    SceneManager& scenes = SceneManager::Instance();

    scenes.LoadScene("Menu");
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(scenes.GetCurSceneName(), "Menu");

    const auto operation = scenes.LoadSceneAsync("Level");
    // The request alone builds nothing; the load completes in the tick that follows.
    EXPECT_FALSE(operation->isDone);
    world.Tick(1.0 / 60.0);
    EXPECT_TRUE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(scenes.GetCurSceneName(), "Level");
    EXPECT_EQ(built, 2);
}

TEST(SceneManagerTest, AdditiveLoadIsRefusedWithoutTouchingTheScene)
{
    engine::World world;
    world.RegisterScene("Menu", [](engine::World&) {});
    base::LogCapture capture;
    const auto operation = SceneManager::Instance().LoadSceneAsync("Menu", LoadSceneMode::Additive);
    // Gives a wrongly queued load the chance to run, so the checks below would catch it.
    world.Tick(1.0 / 60.0);
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(SceneManager::Instance().GetCurSceneName(), "");
    EXPECT_TRUE(capture.Contains("KVFM.SceneManager.LoadScene.fail additive loading is not supported: Menu"));
}
