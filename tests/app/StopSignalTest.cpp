// Ctrl-C and SIGTERM end a run as a quit does: the game saves, and the stats line is printed.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/app/Executable.h"

namespace game
{
namespace
{

// A missing file reads as empty, so the search for the stats line fails instead of the read.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(StopSignalTest, ASignalEndsTheRunAsAQuitDoesWithSavesAndStats)
{
    const std::string executable = testing::Executable();
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    for (const int stop : {SIGTERM, SIGINT})
    {
        // The process id and signal number keep runs apart: process 4321 with SIGTERM, 15, uses
        // "sinkhaven-signal-4321-15".
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("sinkhaven-signal-" + std::to_string(getpid()) + "-" + std::to_string(stop));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string out = (dir / "out.txt").string();
        const std::string saves = (dir / "saves").string();
        // Forks here instead of calling RunExecutable, which returns only after the child has
        // ended and gives no process id to signal.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // In the child, failures leave through _exit, which skips the exit handlers and stream
            // buffers copied from the test process.
            if (std::freopen("/dev/null", "w", stderr) == nullptr || std::freopen(out.c_str(), "w", stdout) == nullptr)
                _exit(126);
            // Far longer than the test waits: only the signal ends it.
            execl(executable.c_str(), executable.c_str(), "--headless", "--autoplay", "--seconds", "100000", "--stats",
                  "--save-dir", saves.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Gives the child time to start and set up its signal handling. A signal that came earlier
        // would take its default action and kill it, and WIFEXITED would be false.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        kill(child, stop);
        int status = 0;
        // Once the child is reaped, its output and saves are final and can be read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << stop << " killed the run instead of ending it";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(ReadFile(out).find("real-time factor"), std::string::npos) << "no stats after signal " << stop;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saves) / "save.json")) << "no save after " << stop;
        std::filesystem::remove_all(dir);
    }
}

} // namespace
} // namespace game
