#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "gamekit/save/SaveController.h"
#include "tests/game/TestFolder.h"

namespace game::testing
{

/// A world ticked at 60 frames per second, the packaged data, and a save folder of its own that is
/// empty at the start of every test: each test is a fresh install.
class GameFixture : public ::testing::Test
{
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override
    {
        saveDir = TestFolder::Fresh("game-tests");
        engine::Paths::SetDataPath(std::string(SINKHAVEN_SOURCE_DIR) + "/data");
        engine::Paths::SetPersistentDataPath(saveDir);
        engine::Resources::ClearCache();
        engine::Preferences::Reload();
        gamekit::SaveController::Release();
        gamekit::SaveController::Init(true);
    }

    void TearDown() override
    {
        gamekit::SaveController::Release();
        TestFolder::Remove(saveDir);
    }

    /// Runs frames of 1/60 s.
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            world.Tick(FRAME);
        }
    }

    /// Runs frames until `seconds` of game time have passed.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / FRAME + 0.5)); }

    engine::World world;
    std::string saveDir;
};

} // namespace game::testing
