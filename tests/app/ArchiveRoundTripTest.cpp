#include <filesystem>
#include <fstream>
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

Json ReadJson(const std::string& path)
{
    std::ifstream file(path);
    return Json::parse(file, nullptr, false);
}

/// A player's progress goes to the cloud archive while they play and comes back on a new install: two
/// processes with two fresh save folders, one server.
class ArchiveRoundTripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        executable = testing::Executable();
        folder = testing::TestFolder::Fresh("archive-round-trip");
    }
    void TearDown() override { testing::TestFolder::Remove(folder); }

    // The shipped local settings pointed at `port`, with archives on and an upload every 10 s.
    std::string Settings(int port)
    {
        Json settings = ReadJson(std::string(SINKHAVEN_SOURCE_DIR) + "/config/local.json");
        const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
        settings["FrameworkConfig"]["BaseUrl"] = base;
        settings["FrameworkConfig"]["DataUrl"] = base;
        settings["FerncrestBI"]["APIURL"] = base.substr(0, base.size() - 1);
        settings["KVEditorConfig"]["IsArchive"] = true;
        settings["SDKConfig"]["ArchivesMaxTime"] = 10;
        const std::string path = folder + "/settings.json";
        std::ofstream(path) << settings.dump(2);
        return path;
    }

    int Play(const std::string& save, const std::string& settings, double seconds, bool autoplay)
    {
        std::vector<std::string> arguments = {executable, "--headless", "--seconds", std::to_string(seconds), "--seed",
                                              "3", "--save-dir", save, "--config", settings, "--data",
                                              std::string(SINKHAVEN_SOURCE_DIR) + "/data"};
        if (autoplay)
            arguments.push_back("--autoplay");
        return testing::RunExecutable(arguments, "/dev/null", save + ".log");
    }

    static Json Saves(const std::string& save) { return ReadJson(save + "/save.json")["saves"]; }
    static int Preference(const std::string& save, const std::string& key)
    {
        const Json preferences = ReadJson(save + "/preferences.json");
        return preferences.contains(key) ? preferences[key]["i"].get<int>() : -1;
    }

    std::string executable;
    std::string folder;
};

TEST_F(ArchiveRoundTripTest, ANewInstallGetsTheProgressAndThePreferencesBack)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    ServerProcess server(folder + "/korvel.db", folder + "/server.log");
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    const std::string settings = Settings(server.Port());

    const std::string first = folder + "/first-install";
    ASSERT_EQ(Play(first, settings, 90.0, true), 0);
    const Json played = Saves(first);
    ASSERT_GT(played["Level Id"]["value"].get<int>(), 0) << "90 s of autoplay should clear a level";

    // Another device of the same player: an empty save folder, the same server.
    const std::string second = folder + "/second-install";
    ASSERT_EQ(Play(second, settings, 2.0, false), 0);
    const Json restored = Saves(second);
    for (const char* record : {"Level Id", "Currency: Gems", "Upgrade: 1", "Store Product:skin_classic"})
        EXPECT_EQ(restored[record], played[record]) << record;
    // The SDK's own preferences came back too: this start counted on from the first install's.
    EXPECT_EQ(Preference(second, "kv_login_times"), Preference(first, "kv_login_times") + 1);
}

} // namespace
} // namespace game
