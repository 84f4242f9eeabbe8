#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/Executable.h"
#include "tests/game/TestFolder.h"
#include "tests/server/ServerProcess.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;
using korvel::server::testing::ServerProcess;

std::vector<Json> ReadLines(const std::string& path)
{
    std::vector<Json> entries;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        entries.push_back(Json::parse(line));
    return entries;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The kinds of game event and their field names, without what the SDK, the network and the
// framework's screens add.
std::map<std::string, std::set<std::string>> GameShapes(const std::vector<Json>& entries)
{
    static const std::set<std::string> added = {"sdk",           "sdk_step", "http",        "alert",
                                                "alert_closed",  "dialog_opened", "dialog_closed"};
    std::map<std::string, std::set<std::string>> shapes;
    for (const Json& entry : entries)
    {
        const std::string type = entry["type"];
        if (added.contains(type))
            continue;
        for (auto it = entry.begin(); it != entry.end(); ++it)
            shapes[type].insert(it.key());
    }
    return shapes;
}

/// The executable with the shipped local settings against the local publisher server, started by the
/// test on a fresh copy of one seeded database per run.
class OnlineRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        executable = testing::Executable();
        folder = testing::TestFolder::Fresh("online-runs");
        // One seeded database; every run gets a copy of it.
        ServerProcess seeding(folder + "/seeded.db", folder + "/server.log");
        ASSERT_GT(seeding.Port(), 0) << seeding.FirstLine();
        ASSERT_EQ(seeding.Terminate(), 0);
    }
    void TearDown() override { testing::TestFolder::Remove(folder); }

    // One headless run of `seconds` with autoplay; its events. Without a server when `online` is false.
    std::vector<Json> Run(const std::string& name, bool online, double seconds, std::string* text = nullptr)
    {
        const std::string db = folder + "/" + name + ".db";
        std::filesystem::copy_file(folder + "/seeded.db", db);
        std::unique_ptr<ServerProcess> server;
        std::vector<std::string> arguments = {executable, "--headless", "--seconds", std::to_string(seconds), "--seed",
                                              "3", "--autoplay", "--save-dir", folder + "/" + name + "-save", "--data",
                                              std::string(SINKHAVEN_SOURCE_DIR) + "/data", "--events",
                                              folder + "/" + name + ".jsonl"};
        if (online)
        {
            server = std::make_unique<ServerProcess>(db, folder + "/server.log");
            EXPECT_GT(server->Port(), 0);
            Json settings = Json::parse(ReadText(std::string(SINKHAVEN_SOURCE_DIR) + "/config/local.json"));
            const std::string base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
            settings["FrameworkConfig"]["BaseUrl"] = base;
            settings["FrameworkConfig"]["DataUrl"] = base;
            settings["FerncrestBI"]["APIURL"] = base.substr(0, base.size() - 1);
            const std::string path = folder + "/" + name + "-settings.json";
            std::ofstream(path) << settings.dump(2);
            arguments.insert(arguments.end(), {"--config", path});
        }
        EXPECT_EQ(testing::RunExecutable(arguments, "/dev/null", folder + "/" + name + ".log"), 0) << name;
        if (text)
            *text = ReadText(folder + "/" + name + ".jsonl");
        return ReadLines(folder + "/" + name + ".jsonl");
    }

    std::string executable;
    std::string folder;
};

TEST_F(OnlineRunTest, FiveMinutesOfAutoplayAgainstTheLocalServer)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    std::string first, second;
    const std::vector<Json> online = Run("online", true, 300.0, &first);
    ASSERT_FALSE(online.empty());

    std::vector<std::string> steps;
    std::map<std::string, int> http;
    int videosAnswered = 0;
    bool rewardAlert = false;
    for (const Json& entry : online)
    {
        if (entry["type"] == "sdk_step")
            steps.push_back(entry["step"].get<std::string>() + (entry["ok"].get<bool>() ? "" : " failed"));
        if (entry["type"] == "http")
            http[entry["method"].get<std::string>() + " " + entry["path"].get<std::string>()] = entry["status"];
        if (entry["type"] == "alert" && entry["text"] == "show reward ad")
            rewardAlert = true;
        if (entry["type"] == "sdk" && entry["request"] == "reward" && entry["result"] == "ok" && rewardAlert)
            ++videosAnswered;
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"GameLoader", "LaunchTimes", "Platform", "OnlineData", "InitComplete"}));
    EXPECT_EQ(http["GET mini/login/login?dataVersion&gameVersion&newArchiveVersion"], 200);
    EXPECT_EQ(http["GET tool/time"], 200);
    EXPECT_GT(videosAnswered, 0) << "no rewarded video was answered through its alert";

    // The game plays as it does without a server: the same kinds of event with the same fields.
    const std::vector<Json> offline = Run("offline", false, 300.0);
    EXPECT_EQ(GameShapes(online), GameShapes(offline));

    // A second run on a fresh copy of the same database tells the same story, line for line.
    Run("again", true, 300.0, &second);
    EXPECT_EQ(first, second);
}
} // namespace
} // namespace game
