// Ctrl-C, SIGTERM and a closed terminal (SIGHUP) end a run as a quit does: the game saves, the event
// log is written whole and the stats line is printed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/Executable.h"
#include "tests/game/TestFolder.h"

namespace game
{
namespace
{

// A file that cannot be opened gives an empty string, so a missing output shows up below as a
// failed search or an empty log.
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
    struct Row
    {
        int signal;
        const char* message;
    };
    const std::vector<Row> rows = {
        {SIGTERM, "Sinkhaven: SIGTERM received; the run ends as a quit does"},
        {SIGINT, "Sinkhaven: SIGINT received; the run ends as a quit does"},
        {SIGHUP, "Sinkhaven: SIGHUP received; the run ends as a quit does"},
    };
    const std::string dir = testing::TestFolder::Fresh("signal");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.message);
        // The signal's number names the folder, as in "/15" for SIGTERM on Linux, so no run finds
        // the saves or logs of the one before.
        const std::string run = dir + "/" + std::to_string(row.signal);
        const std::string out = run + "/out.txt", errors = run + "/errors.txt",
                          events = run + "/events.jsonl";
        const std::string saves = run + "/saves";
        // Must come before the spawn: freopen with "w" creates a file but not the folder it lies
        // in.
        std::filesystem::create_directories(run);
        // Far longer than the test waits: only the signal ends it.
        const pid_t child =
            testing::SpawnExecutable({executable, "--headless", "--autoplay", "--seconds", "100000",
                                      "--stats", "--events", events, "--save-dir", saves},
                                     [&]
                                     {
                                         // A pending alarm survives exec, so a run that ignores
                                         // the signal is killed by SIGALRM after 120 seconds and
                                         // the wait below still returns.
                                         alarm(120);
                                         return std::freopen(errors.c_str(), "w", stderr) != nullptr &&
                                                std::freopen(out.c_str(), "w", stdout) != nullptr;
                                     });
        // Has to stop the test here: kill with a pid of -1 would signal every process the user may
        // signal.
        ASSERT_GE(child, 0);
        // The run needs time to start and install its handlers; a signal that came earlier would
        // take its default action and terminate it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        kill(child, row.signal);
        EXPECT_EQ(testing::WaitForExit(child), 0) << "the signal killed the run instead of ending it";
        EXPECT_NE(ReadFile(out).find("real-time factor"), std::string::npos) << "no stats";
        EXPECT_NE(ReadFile(errors).find(row.message), std::string::npos) << ReadFile(errors);
        // The whole list is compared, so an extra file left in the save folder fails as a missing
        // one does.
        EXPECT_EQ(testing::SaveFolderNames(saves), (std::vector<std::string>{"preferences.json", "save.json"}));
        // The log ends on a whole line, every line a whole object.
        const std::string log = ReadFile(events);
        // back() on an empty string is undefined, hence an assertion that ends the test.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), '\n');
        // getline also returns a last line that lacks its newline, so the check above is what
        // catches a missing line end. A blank line fails here, since empty text is not valid JSON.
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    testing::TestFolder::Remove(dir);
}

} // namespace
} // namespace game
