// The executable against hostile outputs, special and oversized files in its save folder, saves of
// another version and settings it must not use: each case is a run of the real binary with a save
// folder of its own, checked by its exit code, its message and the files it leaves in the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/Executable.h"
#include "tests/game/TestFolder.h"

namespace game
{
namespace
{
namespace fs = std::filesystem;

// A run that neither ends nor fails within this long hangs: the child is killed and the case fails.
constexpr unsigned WATCHDOG_SECONDS = 120;

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}


// The levels the run's event log says were loaded.
std::vector<int> LevelsLoaded(const std::string& events)
{
    std::vector<int> levels;
    std::istringstream lines(Read(events));
    for (std::string line; std::getline(lines, line);)
    {
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("type", "") == "level_loaded")
            levels.push_back(entry["level"].get<int>());
    }
    return levels;
}

// A save of one level, the way the game writes it.
std::string SaveOfLevel(int level)
{
    return "{\"version\": 1, \"saves\": {\"Level Id\": {\"value\": " + std::to_string(level) + "}}}";
}

// `text` padded with trailing spaces to exactly `bytes`.
std::string PaddedTo(std::string text, std::size_t bytes)
{
    text.resize(bytes, ' ');
    return text;
}

class HostileFilesRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        executable = testing::Executable();
        if (executable.empty())
            GTEST_SKIP() << "no sinkhaven executable next to the tests";
        dir = testing::TestFolder::Fresh("hostile-files");
    }
    void TearDown() override { testing::TestFolder::Remove(dir); }

    // A fresh save folder for a case, and the folder of its other files.
    std::string Case(const std::string& name)
    {
        saves = dir + "/" + name + "/saves";
        fs::create_directories(saves);
        return saves;
    }

    // The arguments of a short headless run on the case's folder, then `more`.
    std::vector<std::string> Arguments(const std::vector<std::string>& more) const
    {
        std::vector<std::string> arguments = {executable,   "--headless",
                                              "--save-dir", saves,
                                              "--data",     std::string(SINKHAVEN_SOURCE_DIR) + "/data"};
        // Enough frames for the level to load behind the loading screen, which reads the level files over
        // the first frames.
        if (std::find(more.begin(), more.end(), "--seconds") == more.end())
            arguments.insert(arguments.end(), {"--frames", "30"});
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // Runs with the log to `errors` and the standard output to `output` (or as `streams` sets it up).
    int Run(const std::vector<std::string>& more, const std::function<bool()>& streams = {})
    {
        errors = fs::path(saves).parent_path().string() + "/errors";
        output = fs::path(saves).parent_path().string() + "/output";
        const std::string errorsPath = errors, outputPath = output;
        return testing::WaitForExit(testing::SpawnExecutable(
            Arguments(more),
            [&]
            {
                alarm(WATCHDOG_SECONDS);
                if (std::freopen(errorsPath.c_str(), "w", stderr) == nullptr)
                    return false;
                return streams ? streams() : std::freopen(outputPath.c_str(), "w", stdout) != nullptr;
            }));
    }

    void ExpectSaid(const std::string& message) const
    {
        const std::string log = Read(errors);
        if (message.empty())
        {
            EXPECT_EQ(log.find("error:"), std::string::npos) << log;
        }
        else
        {
            EXPECT_NE(log.find(message), std::string::npos) << "not said: " << message << "\n" << log;
        }
    }

    // A run on the case's folder ends well, says `message`, leaves `files` and plays `level`.
    void ExpectRunGoesOn(const std::string& message, const std::vector<std::string>& files, int level)
    {
        const std::string events = fs::path(saves).parent_path().string() + "/events.jsonl";
        EXPECT_EQ(Run({"--events", events}), 0);
        ExpectSaid(message);
        EXPECT_EQ(testing::SaveFolderNames(saves), files);
        EXPECT_EQ(LevelsLoaded(events), std::vector<int>{level});
    }

    std::string executable;
    std::string dir;
    std::string saves;
    std::string errors;
    std::string output;
};

// Closed and failing outputs: SIGPIPE does not kill the run, a lost output ends it with 2 after the
// final save, and a closed standard output is never taken by a file the game opens.
TEST_F(HostileFilesRunTest, PipesAndStreams)
{
    enum class Output
    {
        Closed,
        Full,
        ReaderLeaves,
    };
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;
        Output output;
        int exitCode;
        std::string message;
        std::vector<std::string> files;
    };
    const std::vector<Row> rows = {
        {"reader-leaves",
         {"--seconds", "3600", "--autoplay", "--events", "-"},
         Output::ReaderLeaves,
         2,
         "the event log could not be written (the standard output: Broken pipe); the run stops",
         {"preferences.json", "save.json"}},
        {"closed-events",
         {"--events", "-"},
         Output::Closed,
         2,
         "--events - writes to the standard output, which is closed",
         {}},
        {"closed-stats",
         {"--stats"},
         Output::Closed,
         2,
         "--stats writes to the standard output, which is closed",
         {}},
        {"closed-unused",
         {"--events", "events.jsonl"},
         Output::Closed,
         0,
         "",
         {"preferences.json", "save.json"}},
        {"full-stats",
         {"--stats"},
         Output::Full,
         2,
         "the stats line could not be written (the standard output: No space left on device)",
         {"preferences.json", "save.json"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string folder = Case(row.name);
        std::vector<std::string> arguments = row.arguments;
        for (std::string& argument : arguments)
            if (argument == "events.jsonl")
                argument = fs::path(folder).parent_path().string() + "/events.jsonl";
        int pipe[2] = {-1, -1};
        ASSERT_EQ(::pipe(pipe), 0);
        const auto streams = [&]
        {
            switch (row.output)
            {
            case Output::Closed:
                return ::close(STDOUT_FILENO) == 0;
            case Output::Full:
                return std::freopen("/dev/full", "w", stdout) != nullptr;
            case Output::ReaderLeaves:
                return ::dup2(pipe[1], STDOUT_FILENO) == STDOUT_FILENO && ::close(pipe[0]) == 0;
            }
            return false;
        };
        if (row.output != Output::ReaderLeaves)
        {
            ::close(pipe[0]);
            ::close(pipe[1]);
            EXPECT_EQ(Run(arguments, streams), row.exitCode);
        }
        else
        {
            // As `| head -c 100`: the reader takes the first bytes and goes while the run still writes.
            errors = fs::path(saves).parent_path().string() + "/errors";
            const std::string errorsPath = errors;
            const pid_t child = testing::SpawnExecutable(
                Arguments(arguments),
                [&]
                {
                    alarm(WATCHDOG_SECONDS);
                    return std::freopen(errorsPath.c_str(), "w", stderr) != nullptr && streams();
                });
            ::close(pipe[1]);
            char first[100];
            std::size_t got = 0;
            while (got < sizeof first)
            {
                const ssize_t n = ::read(pipe[0], first + got, sizeof first - got);
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            EXPECT_EQ(got, sizeof first);
            ::close(pipe[0]);
            EXPECT_EQ(testing::WaitForExit(child), row.exitCode);
        }
        ExpectSaid(row.message);
        EXPECT_EQ(testing::SaveFolderNames(folder), row.files);
        if (row.output == Output::Closed && row.exitCode == 0)
        {
            EXPECT_FALSE(LevelsLoaded(fs::path(folder).parent_path().string() + "/events.jsonl").empty());
        }
    }
}

// Special files where the game keeps its own: refused without being read or waited on, kept aside as
// damaged, and the run goes on; a link within the folder is followed.
TEST_F(HostileFilesRunTest, SpecialFilesInTheSaveFolder)
{
    struct Row
    {
        const char* name;
        std::function<void(const std::string& folder)> make;
        std::string message;
        std::vector<std::string> files;
        int level;
    };
    const std::vector<Row> rows = {
        {"save-to-zero",
         [](const std::string& f) { fs::create_symlink("/dev/zero", f + "/save.json"); },
         "save.json is damaged (it is a link that leads out of its folder (to /dev/zero))",
         {"preferences.json", "save.json", "save.json.corrupt-1"},
         0},
        {"preferences-to-urandom",
         [](const std::string& f) { fs::create_symlink("/dev/urandom", f + "/preferences.json"); },
         "preferences.json is damaged (it is a link that leads out of its folder (to /dev/urandom))",
         {"preferences.json", "preferences.json.corrupt-1", "save.json"},
         0},
        {"save-fifo",
         [](const std::string& f) { ASSERT_EQ(::mkfifo((f + "/save.json").c_str(), 0600), 0); },
         "save.json is damaged (it is not a regular file but a FIFO)",
         {"preferences.json", "save.json", "save.json.corrupt-1"},
         0},
        {"save-to-outside",
         [](const std::string& f)
         {
             Write(f + "/../outside.json", SaveOfLevel(3));
             fs::create_symlink(f + "/../outside.json", f + "/save.json");
         },
         "it is a link that leads out of its folder",
         {"preferences.json", "save.json", "save.json.corrupt-1"},
         0},
        {"save-to-inside",
         [](const std::string& f)
         {
             Write(f + "/kept.json", SaveOfLevel(2));
             fs::create_symlink("kept.json", f + "/save.json");
         },
         "",
         {"kept.json", "preferences.json", "save.json"},
         2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string folder = Case(row.name);
        row.make(folder);
        ExpectRunGoesOn(row.message, row.files, row.level);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "/save.json")))
            << "the save is a file again";
    }
    EXPECT_EQ(Read(dir + "/save-to-outside/outside.json"), SaveOfLevel(3)) << "a file outside is left alone";
}

// Each file the game keeps is read up to its limit and no further: one byte more and it is kept
// aside with a message naming the file and the limit.
TEST_F(HostileFilesRunTest, CapsOfTheSaveAndThePreferences)
{
    constexpr std::size_t SAVE_CAP = 1u << 20;
    constexpr std::size_t PREFERENCES_CAP = 4u << 20;
    const std::string preferences = "{\"pad\": {\"s\": \"" + std::string(3u << 20, 'x') + "\"}}";
    struct Row
    {
        const char* name;
        const char* file;
        std::string contents;
        std::string message;
        std::vector<std::string> files;
        int level;
    };
    const std::vector<Row> rows = {
        {"save-at-cap",
         "save.json",
         PaddedTo(SaveOfLevel(2), SAVE_CAP),
         "",
         {"preferences.json", "save.json"},
         2},
        {"save-past-cap",
         "save.json",
         PaddedTo(SaveOfLevel(2), SAVE_CAP + 1),
         "save.json is damaged (it is 1048577 bytes, more than the 1048576 bytes this file may be)",
         {"preferences.json", "save.json", "save.json.corrupt-1"},
         0},
        {"preferences-at-cap",
         "preferences.json",
         PaddedTo(preferences, PREFERENCES_CAP),
         "",
         {"preferences.json", "save.json"},
         0},
        {"preferences-past-cap",
         "preferences.json",
         PaddedTo(preferences, PREFERENCES_CAP + 1),
         "preferences.json is damaged (it is 4194305 bytes, more than the 4194304 bytes this file may be)",
         {"preferences.json", "preferences.json.corrupt-1", "save.json"},
         0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string folder = Case(row.name);
        Write(folder + "/" + row.file, row.contents);
        ExpectRunGoesOn(row.message, row.files, row.level);
    }
    EXPECT_NE(Read(dir + "/preferences-at-cap/saves/preferences.json").find("\"pad\""), std::string::npos)
        << "preferences within the limit are kept";
}

// A save of a later version is neither read nor overwritten, and no value of a save is lost by
// reading it: unknown keys and fields are written back, and a refused value copies the file first.
TEST_F(HostileFilesRunTest, SavesOfOtherVersionsAndRefusedValues)
{
    struct Row
    {
        const char* name;
        std::string save;
        std::string message;
        std::vector<std::string> files;
        // The file kept aside, which must hold the save exactly as it was.
        const char* aside;
        // What the save written at the end must still hold.
        std::vector<std::string> kept;
    };
    const std::string unknown =
        "{\"version\": 1, \"later\": {\"x\": 1}, \"saves\": {\"Level Id\": {\"value\": 3, "
        "\"extra\": 5}, \"Currency: Money\": {\"value\": 7, \"bonus\": [1]}}}";
    const std::vector<Row> rows = {
        {"version-2",
         "{\"version\": 2, \"saves\": {\"Level Id\": {\"value\": 3}}}",
         "is of version 2, newer than this game's 1; kept aside unchanged as",
         {"preferences.json", "save.json", "save.json.newer-1"},
         "save.json.newer-1",
         {"\"version\": 1"}},
        {"version-99",
         "{\"version\": 99, \"profile\": {\"level\": 40}}",
         "is of version 99, newer than this game's 1",
         {"preferences.json", "save.json", "save.json.newer-1"},
         "save.json.newer-1",
         {}},
        {"version-text",
         "{\"version\": \"two\", \"saves\": {}}",
         "is damaged (its \"version\" is not a number)",
         {"preferences.json", "save.json", "save.json.corrupt-1"},
         "save.json.corrupt-1",
         {}},
        {"unknown-keys",
         unknown,
         "",
         {"preferences.json", "save.json"},
         nullptr,
         {"\"later\"", "\"extra\": 5", "\"bonus\"", "\"value\": 7"}},
        {"level-as-text",
         "{\"version\": 1, \"saves\": {\"Level Id\": {\"value\": \"three\"}}}",
         "save \"Level Id\": value: must be a whole number, not \"three\"; the default is used, and the save "
         "as it "
         "was is kept in",
         {"preferences.json", "save.json", "save.json.rejected-1"},
         "save.json.rejected-1",
         {}},
        {"gems-beyond-int",
         "{\"version\": 1, \"saves\": {\"Currency: Gems\": {\"value\": 1e300}}}",
         "save \"Currency: Gems\": value: must be a whole number",
         {"preferences.json", "save.json", "save.json.rejected-1"},
         "save.json.rejected-1",
         {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string folder = Case(row.name);
        Write(folder + "/save.json", row.save);
        EXPECT_EQ(Run({}), 0);
        ExpectSaid(row.message);
        EXPECT_EQ(testing::SaveFolderNames(folder), row.files);
        if (row.aside != nullptr)
        {
            EXPECT_EQ(Read(folder + "/" + row.aside), row.save);
        }
        const std::string written = Read(folder + "/save.json");
        for (const std::string& part : row.kept)
            EXPECT_NE(written.find(part), std::string::npos) << part << " lost from\n" << written;
    }
}

// Addresses of the deployment settings are checked when the file is loaded: the run is refused at
// start naming the key, before anything reaches the save folder, and a password is never shown.
TEST_F(HostileFilesRunTest, SettingsAddressesAreCheckedAtLoad)
{
    struct Row
    {
        const char* name;
        std::string settings;
        int exitCode;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"file", "{\"FrameworkConfig\": {\"BaseUrl\": \"file:///etc/\"}}", 2,
         "FrameworkConfig.BaseUrl: it must be an http:// or https:// address"},
        {"gopher", "{\"FrameworkConfig\": {\"DataUrl\": \"gopher://127.0.0.1:70/\"}}", 2,
         "FrameworkConfig.DataUrl: it must be an http:// or https:// address"},
        {"user-info", "{\"FerncrestBI\": {\"APIURL\": \"http://player:secret@127.0.0.1:9\"}}", 2,
         "FerncrestBI.APIURL: it carries a user name or password"},
        {"climbs", "{\"FrameworkConfig\": {\"BaseUrl\": \"http://127.0.0.1:9/api/../admin/\"}}", 2,
         "FrameworkConfig.BaseUrl: its path has a \"..\" segment"},
        {"climbs-encoded", "{\"KVEditorConfig\": {\"AvatarUrl\": \"http://127.0.0.1:9/%2E%2e/a.png\"}}", 2,
         "KVEditorConfig.AvatarUrl: its path has a \"..\" segment"},
        {"no-host", "{\"FrameworkConfig\": {\"BaseUrl\": \"https:///api/\"}}", 2,
         "FrameworkConfig.BaseUrl: it has no host"},
        {"https", "{\"FrameworkConfig\": {\"BaseUrl\": \"HTTPS://127.0.0.1:9/api/\", \"DataUrl\": \"\"}}", 0,
         ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string folder = Case(row.name);
        const std::string settings = fs::path(folder).parent_path().string() + "/settings.json";
        Write(settings, row.settings);
        fs::remove(folder);
        EXPECT_EQ(Run({"--config", settings}), row.exitCode);
        ExpectSaid(row.message);
        EXPECT_EQ(Read(errors).find("secret"), std::string::npos) << "a password reached the log";
        EXPECT_EQ(testing::SaveFolderNames(folder).empty(), row.exitCode != 0) << "a refused run touched the save folder";
    }
}

} // namespace
} // namespace game
