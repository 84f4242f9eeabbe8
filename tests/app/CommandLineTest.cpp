#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/Executable.h"
#include "tests/game/TestFolder.h"

namespace game
{
namespace
{
std::string Read(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The frame count of a --stats line ("frames 6  p50 ...").
long StatsFrames(const std::string& output)
{
    const std::size_t at = output.find("frames ");
    return at == std::string::npos ? -1 : std::stol(output.substr(at + 7));
}

struct Case
{
    std::vector<std::string> arguments;
    int exitCode;
    // What the run's standard output (or log) must hold beyond its exit code.
    std::function<void(const std::string& output, const std::string& errors)> check = {};
};

// The command-line contract of docs/headless.md, case by case: each argument list (after "--headless
// --save-dir <fresh>", and "--frames 2" and the source data unless the case gives its own) and the exit
// code it must end with.
TEST(CommandLineTest, EveryArgumentIsCheckedAndEndsWithItsExitCode)
{
    const std::string executable = testing::Executable();
    if (executable.empty())
    {
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    }
    const std::string dir = testing::TestFolder::Fresh("command-line");
    const std::string data = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
    const std::string badScript = dir + "/bad.jsonl";
    std::ofstream(badScript) << "{\"t\": 1, \"wiggle\": true}\n";
    const std::string badConfig = dir + "/bad-config.json";
    std::ofstream(badConfig) << "{\"SDKConfig\": ";
    const std::string deepConfig = dir + "/deep-config.json";
    std::ofstream(deepConfig) << "{\"SDKConfig\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
    const std::string blocked = dir + "/blocked";
    std::ofstream(blocked) << "a file where the save folder should be";
    const std::string broken = dir + "/broken-data";
    std::filesystem::copy(data, broken, std::filesystem::copy_options::recursive);
    std::ofstream(broken + "/Upgrades/Upgrades.json") << "{\"holeSize\": {}}";
    const std::string brokenTexts = dir + "/broken-texts";
    std::filesystem::copy(data, brokenTexts, std::filesystem::copy_options::recursive);
    std::ofstream(brokenTexts + "/Texts/English.json") << "{\"Play\": ";
    const auto frames = [](long expected) {
        return [expected](const std::string& output, const std::string&) { EXPECT_EQ(StatsFrames(output), expected); };
    };
    const auto says = [](const std::string& fragment) {
        return [fragment](const std::string&, const std::string& errors) {
            EXPECT_NE(errors.find(fragment), std::string::npos) << errors;
        };
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{"--help"}, 0},
        {{"--wiggle"}, 2},
        // Numbers: finite, in range, whole where they count.
        {{"--fps", "nan"}, 2},
        {{"--fps", "0"}, 2},
        {{"--fps", "1001"}, 2},
        {{"--fps", "1e400"}, 2},
        {{"--fps", "30", "--seconds", "1", "--stats"}, 0, frames(30)},
        {{"--seconds", "nan"}, 2},
        {{"--seconds", "inf"}, 2},
        {{"--seconds", "1e18"}, 2, says("--seconds must be a number above 0, at most 1e+08 (got \"1e18\")")},
        {{"--seconds", "1e300"}, 2},
        {{"--seconds", "-1"}, 2},
        {{"--seconds", "0"}, 2},
        {{"--seconds", "2x"}, 2},
        // A duration is rounded to the nearest frame, and a positive one is at least one frame.
        {{"--seconds", "0.005", "--stats"}, 0, frames(1)},
        {{"--seconds", "0.01", "--stats"}, 0, frames(1)},
        {{"--seconds", "0.1", "--stats"}, 0, frames(6)},
        {{"--frames", "1.5"}, 2},
        {{"--frames", "-3"}, 2},
        {{"--frames", "1e12"}, 2},
        {{"--frames", "1e1", "--stats"}, 0, frames(10)},
        {{"--seed", "-1"}, 2},
        {{"--seed", "18446744073709551616"}, 2},
        {{"--seed", "1e23"}, 2},
        {{"--seed", "0x10"}, 2},
        {{"--seed", "18446744073709551615"}, 0},
        {{"--size", "720x1280junk"}, 2},
        {{"--size", " 720x 1280"}, 2},
        {{"--size", "720"}, 2},
        {{"--size", "15x720"}, 2},
        {{"--size", "720x8193"}, 2},
        {{"--size", "1280x720"}, 0},
        // Shadows for the run: one of three words.
        {{"--shadows", "sometimes"}, 2},
        {{"--shadows", "MAP"}, 2},
        {{"--shadows", "off", "--screenshot", dir + "/no-shadows.png"}, 0},
        {{"--shadows", "blob"}, 0},
        // Files: a script, a picture name, a data folder, an event log.
        {{"--script", badScript}, 2},
        {{"--script", dir + "/missing.jsonl"}, 2},
        {{"--script", dir}, 2},
        {{"--screenshot", dir + "/x.bmp"}, 2},
        {{"--screenshot", dir + "/x.png", "--at", "5"}, 2},
        {{"--at", "0.01"}, 2},
        {{"--data", "/nonexistent"}, 3},
        {{"--data", broken}, 3},
        {{"--data", brokenTexts}, 3, says("the game could not start: Texts/English: not valid JSON")},
        {{"--events", "/dev/full"}, 2, says("No space left on device")},
        {{"--events", dir}, 2},
        {{"--events", dir + "/missing/events.jsonl"}, 2},
        // Deployment settings: a file that cannot be used is a bad command line.
        {{"--config", dir + "/missing.json"}, 2},
        {{"--config", badConfig}, 2, says("not valid JSON")},
        {{"--config", deepConfig}, 2, says("nested deeper than 64 levels")},
    };
    int run = 0;
    for (const Case& item : cases)
    {
        const auto given = [&](const char* option) {
            return std::find(item.arguments.begin(), item.arguments.end(), option) != item.arguments.end();
        };
        std::vector<std::string> arguments = {executable, "--headless", "--save-dir", dir + "/save" + std::to_string(run++)};
        if (!given("--frames") && !given("--seconds"))
        {
            arguments.insert(arguments.end(), {"--frames", "2"});
        }
        if (!given("--data"))
        {
            arguments.insert(arguments.end(), {"--data", data});
        }
        arguments.insert(arguments.end(), item.arguments.begin(), item.arguments.end());
        std::string shown;
        for (const std::string& argument : item.arguments)
        {
            shown += " '" + argument + "'";
        }
        const std::string output = dir + "/output";
        const std::string errors = dir + "/errors";
        EXPECT_EQ(testing::RunExecutable(arguments, output, errors), item.exitCode) << shown;
        if (item.check)
        {
            SCOPED_TRACE(shown);
            item.check(Read(output), Read(errors));
        }
    }
    // A save folder that cannot be written: the run goes on, says so, and ends with 5.
    EXPECT_EQ(testing::RunExecutable({executable, "--headless", "--seconds", "2", "--save-dir", blocked, "--data", data}), 5);
    testing::TestFolder::Remove(dir);
}

} // namespace
} // namespace game
