#include <chrono>
#include <csignal>
#include <optional>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/FileWriter.h"
#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"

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
        // The path has to be set before the reload, so that values held from an earlier test are
        // dropped and the next read looks in this folder.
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
    // The entry was stored as a float, and asking for an int does not convert it.
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1); // another type reads as the fallback
    Preferences::DeleteKey("kv_count");
    EXPECT_FALSE(Preferences::HasKey("kv_count"));
}

TEST_F(PreferencesTest, ShutdownKeepsAChangeNotYetWrittenAndTheNextSessionReadsTheFile)
{
    Preferences::SetInt("kv_count", 7);
    Preferences::Shutdown();
    ASSERT_TRUE(base::Files::ReadText(File()).value_or("").find("kv_count") != std::string::npos);
    base::Files::WriteAtomic(File(), R"({"kv_count": {"i": 8}})");
    EXPECT_EQ(Preferences::GetInt("kv_count"), 8);
}

TEST_F(PreferencesTest, DamagedFilesAreKeptAsideAndDefaultsUsed)
{
    const std::string deep = "{\"a\": {\"s\": " + std::string(100000, '[') + std::string(100000, ']') + "}}";
    for (const std::string& damaged :
         {std::string("{\"a\": {\"i\": 1}, \"b\": {\"i\""), std::string("[1, 2]"), std::string("{\"a\": {\"x\": 1}}"),
          std::string(), std::string("{\"a\": {\"i\": 1.5}}"), std::string("{\"a\": {\"i\": 99999999999}}"),
          std::string("{\"a\": {\"i\": -2147483649}}"), std::string("{\"a\": {\"i\": 18446744073709551615}}"),
          std::string("{\"a\": {\"f\": 1e300}}"), std::string("{\"a\": {\"i\": 1, \"s\": \"x\"}}"), deep})
    {
        Preferences::SetInt("a", 1);
        Preferences::Save();
        ASSERT_TRUE(base::Files::WriteAtomic(File(), damaged));
        Preferences::Reload();
        base::LogCapture log;
        EXPECT_EQ(Preferences::GetInt("a", 42), 42) << damaged.substr(0, 60);
        EXPECT_EQ(Preferences::GetFloat("a", 42.0f), 42.0f) << damaged.substr(0, 60);
        EXPECT_TRUE(log.Contains("damaged")) << damaged.substr(0, 60);
        EXPECT_TRUE(base::Files::Exists(File() + ".corrupt-1"));
        std::filesystem::remove(File() + ".corrupt-1");
        // The game goes on and saves normally again.
        Preferences::SetInt("a", 2);
        Preferences::Save();
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("a"), 2);
    }
}

// A change that would take the file past its limit is refused, so every file written is one the next
// run reads: the values up to the limit, many small ones or one large one, all come back.
TEST_F(PreferencesTest, AChangePastTheLimitIsRefusedAndTheFileStaysReadable)
{
    const std::size_t quarter = Preferences::MAX_FILE_BYTES / 4;
    for (const char* key : {"a", "b", "c"})
        Preferences::SetString(key, std::string(quarter, 'x'));
    for (int i = 0; i < 1000; ++i)
        Preferences::SetInt("n" + std::to_string(i), i);
    base::LogCapture log;
    Preferences::SetString("d", std::string(quarter, 'y'));
    EXPECT_FALSE(Preferences::HasKey("d"));
    EXPECT_TRUE(log.Contains("\"d\" is not changed: the preferences would be more than 4194304 bytes"));
    // Growing a value past the limit is refused too; shrinking one makes room again.
    Preferences::SetString("a", std::string(2 * quarter, 'x'));
    EXPECT_EQ(Preferences::GetString("a").size(), quarter);
    Preferences::SetString("a", "short");
    Preferences::SetString("d", std::string(quarter, 'y'));
    EXPECT_TRUE(Preferences::HasKey("d"));
    Preferences::SaveAndWait();
    EXPECT_LE(std::filesystem::file_size(File()), Preferences::MAX_FILE_BYTES);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("d").size(), quarter);
    EXPECT_EQ(Preferences::GetInt("n999"), 999);
    EXPECT_FALSE(base::Files::Exists(File() + ".corrupt-1"));
}

TEST_F(PreferencesTest, IntegersAtTheEdgesOfIntAreRead)
{
    ASSERT_TRUE(base::Files::WriteAtomic(File(), "{\"max\": {\"i\": 2147483647}, \"min\": {\"i\": -2147483648}}"));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("max"), 2147483647);
    EXPECT_EQ(Preferences::GetInt("min"), -2147483647 - 1);
}

// The contents of the file as another process would read them now.
std::optional<int> IntOnDisk(const std::string& path, const std::string& key)
{
    const std::optional<std::string> text = base::Files::ReadText(path);
    const nlohmann::json root = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!root.is_object() || !root.contains(key))
        return std::nullopt;
    return root[key]["i"].get<int>();
}

TEST_F(PreferencesTest, ChangesReachTheFileSoonCoalescedAndAtPause)
{
    World world;
    Preferences::SetInt("count", 1);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(IntOnDisk(File(), "count"), 1) << "the first change is written at the end of its frame";
    // A burst of changes right after a write waits for the interval instead of a write every frame.
    Preferences::SetInt("count", 2);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(IntOnDisk(File(), "count"), 1);
    // Pausing writes at once: a paused app may be killed without another word.
    world.SendApplicationPause(true);
    EXPECT_EQ(IntOnDisk(File(), "count"), 2);
    Preferences::SetInt("count", 3);
    world.SendApplicationQuit();
    EXPECT_EQ(IntOnDisk(File(), "count"), 3);
}

TEST_F(PreferencesTest, AWriteStillOnItsWayPastTheFlushLimitIsNotProgressKept)
{
    // A disk that takes longer than the flush limit: the frame went on, but the end of the run must
    // not say the progress was kept.
    base::FileWriter& writer = base::FileWriter::Instance();
    writer.SetSyncDelay(std::chrono::milliseconds(static_cast<int>(base::FileWriter::FLUSH_LIMIT_SECONDS * 1000) + 500));
    Preferences::SetInt("coins", 5);
    Preferences::Save();
    EXPECT_TRUE(Preferences::WriteFailing());
    writer.SetSyncDelay(std::chrono::microseconds(0));
    ASSERT_TRUE(writer.Flush(5.0));
    EXPECT_FALSE(Preferences::WriteFailing()) << "once the write is done, it counts";
    EXPECT_EQ(IntOnDisk(File(), "coins"), 5);
}

TEST_F(PreferencesTest, AChangeSurvivesKillNine)
{
    // The pipe lets the child say that its burst is over, so the parent does not start its wait
    // too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child inherits the folder set by the fixture, so both processes use the same file. It
    // stays in its loop until killed and so does not reach TearDown.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A game that changes its preferences in a burst and then keeps running frames until killed.
        ::close(ready[0]);
        World world;
        for (int value = 1; value <= 50; ++value)
        {
            Preferences::SetInt("launches", value);
            world.Tick(1.0 / 60.0);
        }
        const char done = 'x';
        [[maybe_unused]] const auto written = ::write(ready[1], &done, 1);
        for (;;)
        {
            // Frames must go on after the burst, since a change held back by the interval is
            // written during a later tick.
            world.Tick(1.0 / 60.0);
            ::usleep(1000);
        }
    }
    ::close(ready[1]);
    char done = 0;
    // The parent has closed its own writing end, so if the child dies early this read returns 0
    // and fails instead of blocking for good.
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::close(ready[0]);
    // The last change of the burst reaches the disk within a few intervals of wall time.
    for (int wait = 0; wait < 500 && IntOnDisk(File(), "launches") != 50; ++wait)
        ::usleep(10000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have ended by the signal, which rules out a normal exit that might have saved
    // on its way out.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The parent has its own memory of the preferences, so it reloads to read what the child left
    // on disk.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("launches"), 50);
}

} // namespace
} // namespace engine::test
