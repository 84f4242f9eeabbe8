#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"

namespace engine::test
{
namespace
{
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("sinkhaven-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Paths::SetPersistentDataPath(dir.string());
        Preferences::Reload();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string File() const { return (dir / "preferences.json").string(); }
    std::filesystem::path dir;
};

TEST_F(PreferencesTest, ValuesSurviveARestartWithTheirTypes)
{
    Preferences::SetInt("kv_count", 7);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "河马");
    Preferences::Save();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("kv_count"), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "河马");
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1); // another type reads as the fallback
    Preferences::DeleteKey("kv_count");
    EXPECT_FALSE(Preferences::HasKey("kv_count"));
}

TEST_F(PreferencesTest, DamagedFilesAreKeptAsideAndDefaultsUsed)
{
    for (const char* damaged : {"{\"a\": {\"i\": 1}, \"b\": {\"i\"", "[1, 2]", "{\"a\": {\"x\": 1}}", ""})
    {
        Preferences::SetInt("a", 1);
        Preferences::Save();
        ASSERT_TRUE(Files::WriteAtomic(File(), damaged));
        Preferences::Reload();
        LogCapture log;
        EXPECT_EQ(Preferences::GetInt("a", 42), std::string(damaged).empty() ? 42 : 42);
        EXPECT_TRUE(log.Contains("damaged")) << damaged;
        EXPECT_TRUE(Files::Exists(File() + ".corrupt-1"));
        std::filesystem::remove(File() + ".corrupt-1");
        // The game goes on and saves normally again.
        Preferences::SetInt("a", 2);
        Preferences::Save();
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("a"), 2);
    }
}

} // namespace
} // namespace engine::test
