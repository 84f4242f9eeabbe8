#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/FileWriter.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"

namespace gamekit::testing
{

/// A world ticked at 60 frames per second and a persistent folder of its own, emptied per test.
class GamekitFixture : public ::testing::Test
{
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        saveDir = (std::filesystem::temp_directory_path() / ("gamekit-tests-" + std::to_string(::getpid())) /
                   (std::string(info->test_suite_name()) + "." + info->name()))
                      .string();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        engine::Paths::SetPersistentDataPath(saveDir);
        engine::Preferences::Reload();
    }

    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(saveDir, error);
    }

    /// Runs frames of 1/60 s; returns the number run. The file writer finishes after each frame, as a
    /// disk that keeps up with the frames does, so what a test reads follows the game's clock.
    int RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            world.Tick(FRAME);
            base::FileWriter::Instance().Flush();
        }
        return frames;
    }

    /// Runs frames until at least `seconds` of them have passed.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / FRAME + 0.5)); }

    engine::World world;
    std::string saveDir;
};

} // namespace gamekit::testing
