#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "gamekit/save/SaveController.h"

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
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        saveDir = (std::filesystem::temp_directory_path() / ("game-tests-" + std::to_string(::getpid())) /
                   (std::string(info->test_suite_name()) + "." + info->name()))
                      .string();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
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
        std::error_code error;
        std::filesystem::remove_all(saveDir, error);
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
