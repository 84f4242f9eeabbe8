/*
 * Plays the real game executable against a real server process and compares three records of the
 * same progress: the save file, the preferences file and the archive the server returns. Play runs
 * a game to its end, Saves and Preference read what it left on disk, and Stored fetches and
 * unpacks the archive over HTTP. The fixture gives each test one fresh folder for the database,
 * settings, logs and save folders, so a server started again within a test continues from the same
 * archive. The tests cover a new install, failed downloads, damaged files, devices taking turns, a
 * shared save folder and killed games.
 */
#include <csignal>
#include <filesystem>
#include <random>
#include <fstream>
#include <string>
#include <vector>

#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/file.h>
#include <fcntl.h>

#include "tests/app/Executable.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/game/TestFolder.h"
#include "base/codec/Ecryption.h"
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
    // The false turns parse exceptions off: a missing or broken file gives a discarded value, and
    // the caller fails when it looks for a key in it.
    return Json::parse(file, nullptr, false);
}

/// A player's progress goes to the cloud archive while they play and comes back on a new install: two
/// processes with two fresh save folders, one server.
class ArchiveRoundTripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Empty when there is no game to run; each test checks this first and skips.
        executable = testing::Executable();
        folder = testing::TestFolder::Fresh("archive-round-trip");
    }
    void TearDown() override { testing::TestFolder::Remove(folder); }

    // The shipped local settings pointed at `port`, with archives on and an upload every `every` s.
    std::string Settings(int port, int every = 10)
    {
        Json settings = ReadJson(std::string(SINKHAVEN_SOURCE_DIR) + "/config/local.json");
        const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
        settings["FrameworkConfig"]["BaseUrl"] = base;
        settings["FrameworkConfig"]["DataUrl"] = base;
        // This address goes without the closing slash: for port 8080 the two above end in ":8080/"
        // and this one in ":8080".
        settings["FerncrestBI"]["APIURL"] = base.substr(0, base.size() - 1);
        settings["KVEditorConfig"]["IsArchive"] = true;
        settings["SDKConfig"]["ArchivesMaxTime"] = every;
        // The name is the same on every call, so a later call replaces the settings of the earlier
        // one. A test that starts another server calls this again with the new port before it
        // plays.
        const std::string path = folder + "/settings.json";
        std::ofstream(path) << settings.dump(2);
        return path;
    }

    // Plays one game on the save folder `save` and returns its exit code. The seed is fixed, and
    // the log lies beside the save folder, not in it, so the folder holds just what the game put
    // there.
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
    static int Level(const Json& saves) { return saves["Level Id"]["value"].get<int>(); }

    /// The server's archive of the shipped settings' player: its version and its saved records by name.
    struct Archive
    {
        // Stays -1 when the server gives no archive, which the tests tell apart from a stored
        // version.
        int version = -1;
        Json records = Json::object();
        /// Every archived key with its value.
        Json values = Json::object();
        int Level() const { return records.contains("Level Id") ? records["Level Id"]["value"].get<int>() : -1; }
    };
    // Asks the server for the archive over HTTP, as the local player. The answer is unpacked in
    // layers: the body is JSON whose content field goes through Base64Decrypt to a JSON object,
    // and each entry of that is a string of JSON with the value under "v". An answer other than
    // 200 returns the empty archive, version -1.
    static Archive Stored(int port)
    {
        httplib::Client client("127.0.0.1", port);
        client.set_default_headers({{"openid", "local-player"}, {"uuid", "local-player"}});
        const auto answer = client.Get("/mini/archives/getArchivesCategory?gameVersion=1");
        Archive archive;
        if (!answer || answer->status != 200)
            return archive;
        const Json data = Json::parse(answer->body)["data"];
        archive.version = data["archivesVersion"].get<int>();
        const std::string content = KorvelFramework::Utility::Ecryption::Base64Decrypt(data["archivesContent"].get<std::string>());
        const Json entries = Json::parse(content);
        for (const auto& [key, entry] : entries.items())
        {
            archive.values[key] = Json::parse(entry.get<std::string>())["v"];
            // A saved record is packed once more: its value is itself JSON text. The prefix has 12
            // characters, so "save_record:Level Id" is filed as "Level Id".
            if (key.rfind("save_record:", 0) == 0)
                archive.records[key.substr(12)] = Json::parse(archive.values[key].get<std::string>());
        }
        return archive;
    }
    std::unique_ptr<ServerProcess> Serve(const std::vector<std::string>& extra = {})
    {
        auto server = std::make_unique<ServerProcess>(folder + "/korvel.db", folder + "/server.log",
                                                      SINKHAVEN_SOURCE_DIR "/server/seed.json", extra);
        // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
        // a value.
        EXPECT_GT(server->Port(), 0) << server->FirstLine();
        return server;
    }
    static int Preference(const std::string& save, const std::string& key)
    {
        const Json preferences = ReadJson(save + "/preferences.json");
        // Reads whole-number preferences, kept under "i"; -1 means the key is absent.
        return preferences.contains(key) ? preferences[key]["i"].get<int>() : -1;
    }

    /// Twenty rounds on one save folder: a game (`mode`) killed with SIGKILL at a seeded moment between
    /// `from` and `to` ms, then a short headless run that quits cleanly. After it every archived key of
    /// the preferences holds on the server what the preferences hold, every mirrored record reached it,
    /// and nothing but the stamp of the last upload waits.
    void KillRounds(const std::string& save, const std::string& settings, int port, const std::vector<std::string>& mode,
                    int from, int to)
    {
        // A fixed seed draws the same series of kill moments on each run, so a failing round can
        // be played again.
        std::mt19937 random(28);
        std::uniform_int_distribution<int> moment(from, to);
        for (int round = 0; round < 20; ++round)
        {
            std::vector<std::string> arguments = {executable};
            arguments.insert(arguments.end(), mode.begin(), mode.end());
            // The round number is the seed, so the rounds play differently, while the save folder
            // stays and carries each round's progress into the next.
            arguments.insert(arguments.end(), {"--seed", std::to_string(round), "--autoplay", "--save-dir", save,
                                               "--config", settings, "--data", std::string(SINKHAVEN_SOURCE_DIR) + "/data"});
            const pid_t game = testing::SpawnExecutable(arguments, "/dev/null", save + ".log");
            ASSERT_GT(game, 0);
            ::usleep(static_cast<useconds_t>(moment(random)) * 1000);
            ::kill(game, SIGKILL);
            // A game that quit by itself would give its own exit code here, and the round would
            // then have tested no kill.
            ASSERT_EQ(testing::WaitForExit(game), -1) << save << " round " << round << " ended before its kill";
            // No autoplay: this run is there to pick up what the killed game left waiting and send
            // it.
            ASSERT_EQ(Play(save, settings, 1.0, false), 0) << save << " round " << round;
            ExpectAllOnTheServer(save, port, save + " round " + std::to_string(round));
        }
    }

    // Compares in both directions. Each archived value must match the local preference of that
    // name, and each local save record must exist in the archive; other preferences may be local
    // only. Then it looks into the pool of uploads still waiting.
    static void ExpectAllOnTheServer(const std::string& save, int port, const std::string& where)
    {
        const Json preferences = ReadJson(save + "/preferences.json");
        const Archive stored = Stored(port);
        for (const auto& [key, value] : stored.values.items())
        {
            if (key == "last_archives_time") // written after the last accepted upload, by design
                continue;
            ASSERT_TRUE(preferences.contains(key)) << where << ": " << key;
            const Json& local = preferences[key];
            // A preference keeps its value under a key for its type: "s" for text, "i" for a whole
            // number, "f" for a real one.
            const Json held = local.contains("s") ? local["s"] : local.contains("i") ? local["i"] : local["f"];
            if (held.is_number_float())
            {
                // Real numbers pass through text on their way to the server and back, so they are
                // compared with a tolerance.
                EXPECT_NEAR(held.get<double>(), value.get<double>(), 1e-6) << where << ": " << key;
            }
            else
            {
                EXPECT_EQ(held, value) << where << ": " << key;
            }
        }
        for (const auto& [key, value] : preferences.items())
        {
            if (key.rfind("save_record", 0) == 0)
            {
                EXPECT_TRUE(stored.values.contains(key)) << where << ": " << key << " never reached the server";
            }
        }
        // The pool is a text preference that holds JSON. A missing or empty one counts as nothing
        // waiting, since empty text would not parse.
        const std::string waiting = preferences.value("ArchivesManager_cache", Json::object()).value("s", "");
        const Json pool = waiting.empty() ? Json::object() : Json::parse(waiting);
        for (const auto& [key, entry] : pool.items())
            EXPECT_EQ(key, "last_archives_time") << where << ": still waiting";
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
    // Without this, two saves that never left the start would also be equal, and the comparison
    // below would prove nothing.
    ASSERT_GT(played["Level Id"]["value"].get<int>(), 0) << "90 s of autoplay should clear a level";

    // Another device of the same player: an empty save folder, the same server.
    const std::string second = folder + "/second-install";
    // Two seconds without autoplay: the progress found afterwards has to come from the server, not
    // from play.
    ASSERT_EQ(Play(second, settings, 2.0, false), 0);
    const Json restored = Saves(second);
    for (const char* record : {"Level Id", "Currency: Gems", "Upgrade: 1", "Store Product:skin_classic"})
        EXPECT_EQ(restored[record], played[record]) << record;
    // The SDK's own preferences came back too: this start counted on from the first install's.
    EXPECT_EQ(Preference(second, "kv_login_times"), Preference(first, "kv_login_times") + 1);
}

TEST_F(ArchiveRoundTripTest, ADeviceThatCouldNotDownloadNeverLowersTheArchiveAndMergesForwardLater)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    const std::string a = folder + "/device-a";
    const std::string b = folder + "/device-b";
    Archive before;
    {
        // The block ends this server before the next one opens the same database file.
        auto server = Serve();
        ASSERT_EQ(Play(a, Settings(server->Port()), 300.0, true), 0);
        before = Stored(server->Port());
    }
    const Json played = Saves(a);
    ASSERT_GE(Level(played), 5);
    // The last level must have reached the server by the time the game quit, or the archive would
    // be no measure for what follows.
    ASSERT_EQ(before.Level(), Level(played));

    // Device B starts while every download fails, plays two levels and quits: nothing of it goes up.
    {
        auto failing = Serve({"--fail-archive-downloads"});
        ASSERT_EQ(Play(b, Settings(failing->Port()), 120.0, true), 0);
        ASSERT_GE(Level(Saves(b)), 2);
        // B has to be behind A. Only then would an upload from B show as a lowered archive.
        ASSERT_LT(Level(Saves(b)), Level(played));
        const Archive during = Stored(failing->Port()); // the fault switch spares nothing else: read it
        EXPECT_EQ(during.version, -1) << "downloads fail while the switch is on";
    }
    auto healthy = Serve();
    // Read through a server without the fault switch, on the same database: version and records
    // must be what A left.
    const Archive untouched = Stored(healthy->Port());
    EXPECT_EQ(untouched.version, before.version);
    EXPECT_EQ(untouched.records, before.records);

    // With the server healthy, B downloads, keeps the further progress and A's gems, and uploads that.
    ASSERT_EQ(Play(b, Settings(healthy->Port()), 20.0, false), 0);
    const Json merged = Saves(b);
    // B alone was behind, so reaching A's level here shows that the download was merged into its
    // save.
    EXPECT_EQ(Level(merged), Level(played));
    EXPECT_EQ(merged["Currency: Gems"], played["Currency: Gems"]);
    const Archive after = Stored(healthy->Port());
    // A higher version shows that B uploaded after merging, and the level below shows that this
    // upload lowered nothing.
    EXPECT_GT(after.version, before.version);
    EXPECT_EQ(after.Level(), Level(played));
    EXPECT_EQ(after.records["Currency: Gems"], played["Currency: Gems"]);
}

TEST_F(ArchiveRoundTripTest, ADamagedOrLostSaveComesBackFromThePreferencesOrTheArchive)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    auto server = Serve();
    const std::string settings = Settings(server->Port());
    const std::string save = folder + "/device";
    ASSERT_EQ(Play(save, settings, 200.0, true), 0);
    const Json played = Saves(save);
    ASSERT_GT(Level(played), 0);
    const int version = Stored(server->Port()).version;

    // Starts the game briefly on the damaged folder, without autoplay, and expects the records
    // from before the damage. The cases share one folder and build on each other: each one damages
    // what the previous start restored. The archive is checked too, since a start from an empty
    // save could overwrite it with level 0.
    const auto expectRestored = [&](const std::string& damage) {
        ASSERT_EQ(Play(save, settings, 2.0, false), 0) << damage;
        const Json restored = Saves(save);
        for (const char* record : {"Level Id", "Currency: Gems", "Currency: Money", "Upgrade: 1"})
            EXPECT_EQ(restored[record], played[record]) << damage << ": " << record;
        EXPECT_EQ(Stored(server->Port()).Level(), Level(played)) << damage << ": the archive kept its level";
    };
    const std::string file = save + "/save.json";
    // Cuts the file in the middle of its JSON, so it exists but does not parse.
    std::filesystem::resize_file(file, 100);
    expectRestored("truncated to 100 bytes");
    std::ofstream(file, std::ios::trunc).close();
    expectRestored("emptied");
    std::ofstream(file, std::ios::trunc) << "\x01\x02 not a save \xff";
    expectRestored("garbage");

    // Save and mirrored records gone, the local version current: the start-up download is forced.
    std::filesystem::remove(file);
    Json preferences = ReadJson(save + "/preferences.json");
    // erase returns the entry after the removed one, so the iterator moves on by itself only past
    // entries that are kept. Everything but the save records stays in the file.
    for (auto it = preferences.begin(); it != preferences.end();)
        it = it.key().rfind("save_record", 0) == 0 ? preferences.erase(it) : std::next(it);
    std::ofstream(save + "/preferences.json", std::ios::trunc) << preferences.dump();
    expectRestored("save and mirrored records deleted");

    // Save and preferences gone: the cloud archive restores the progress.
    std::filesystem::remove(file);
    std::filesystem::remove(save + "/preferences.json");
    expectRestored("save and preferences deleted");
    // Equal is allowed: a start that only restores need not upload anything.
    EXPECT_GE(Stored(server->Port()).version, version);
}

TEST_F(ArchiveRoundTripTest, TwoDevicesTakingTurnsNeverLowerTheLevelAndAlwaysRaiseTheVersion)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    auto server = Serve();
    const std::string settings = Settings(server->Port());
    // Starting from 0 makes the first round count too: its upload must already give a version
    // above 0.
    int version = 0;
    int level = 0;
    for (int round = 0; round < 10; ++round)
    {
        // Even rounds play on device A and odd ones on B. Both folders are kept, so from round 2
        // on a device returns with a save that the other has since moved past.
        const std::string device = folder + (round % 2 == 0 ? "/device-a" : "/device-b");
        ASSERT_EQ(Play(device, settings, 90.0, true), 0) << "round " << round;
        const Archive stored = Stored(server->Port());
        EXPECT_GT(stored.version, version) << "round " << round;
        EXPECT_GE(stored.Level(), level) << "round " << round;
        // The device that has just played and the server must agree; a greater level on either
        // side would mean a lost upload or a lost merge.
        EXPECT_EQ(stored.Level(), Level(Saves(device))) << "round " << round;
        version = stored.version;
        level = stored.Level();
    }
    EXPECT_GE(level, 5);
}

TEST_F(ArchiveRoundTripTest, ASecondGameOnTheSameSaveFolderRefusesAndLeavesTheFirstOnesSave)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    const std::string save = folder + "/shared";
    const std::string data = std::string(SINKHAVEN_SOURCE_DIR) + "/data";
    const pid_t first = testing::SpawnExecutable({executable, "--headless", "--seconds", "400", "--seed", "3", "--autoplay",
                                                  "--save-dir", save, "--data", data},
                                                 "/dev/null", folder + "/first.log");
    ASSERT_GT(first, 0);
    // The first game holds the lock once it is up.
    const std::string lockFile = save + "/sinkhaven.lock";
    bool held = false;
    // Tries up to 2000 times with a pause of 1 ms, so a slow start has at least two seconds.
    for (int i = 0; i < 2000 && !held; ++i)
    {
        const int probe = ::open(lockFile.c_str(), O_RDONLY);
        // A lock that cannot be had at once is held by the first game. Before the lock file
        // exists, open fails and the probe counts as not held.
        held = probe >= 0 && ::flock(probe, LOCK_EX | LOCK_NB) != 0;
        // Closing the descriptor also gives up the lock if the probe itself obtained it.
        if (probe >= 0)
            ::close(probe);
        if (!held)
            ::usleep(1000);
    }
    ASSERT_TRUE(held);
    const std::vector<std::string> headless = {executable, "--headless", "--seconds", "30", "--autoplay",
                                               "--save-dir", save, "--data", data};
    // The refusal is recognised by exit code 6 together with its message in the log, so a start
    // that fails for another reason does not pass.
    EXPECT_EQ(testing::RunExecutable(headless, "/dev/null", folder + "/second.log"), 6);
    std::ifstream log(folder + "/second.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("the save folder " + save + " is in use by another game"), std::string::npos) << said;
    // A window is refused the same way (before it would open).
    EXPECT_EQ(testing::RunExecutable({executable, "--frames", "10", "--save-dir", save, "--data", data}), 6);

    // The first game must still end normally after both refusals, and its save is read only then.
    ASSERT_EQ(testing::WaitForExit(first), 0);
    EXPECT_GE(Level(Saves(save)), 5) << "the first game's save was not overwritten by the second";
    // The folder is free again.
    EXPECT_EQ(testing::RunExecutable({executable, "--headless", "--seconds", "1", "--save-dir", save, "--data", data}), 0);
}

TEST_F(ArchiveRoundTripTest, AKillWithUploadsInFlightLosesNoWriteThePreferencesHeld)
{
    if (executable.empty())
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    auto server = Serve();
    // An upload each second instead of every ten, so that kills are likely to fall while one is
    // under way.
    const std::string settings = Settings(server->Port(), 1);
    // The 600 seconds are far more than a round needs: the kill comes after 50 to 700 ms and must
    // find the game running.
    KillRounds(folder + "/headless", settings, server->Port(), {"--headless", "--seconds", "600"}, 50, 700);

    // A window runs on the wall clock and does not wait for its requests: uploads stay in flight longer.
    testing::VirtualDisplay display;
    // Reached after the headless rounds, so a machine without a display still runs that half of
    // the test.
    if (display.Name().empty())
        GTEST_SKIP() << "no X server could be started (is Xvfb installed? scripts/setup installs it)";
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // The empty mode leaves out --headless, which makes the game open a window. The kill comes
    // later than above, after 1.2 to 3 seconds, and the rounds use a save folder of their own.
    KillRounds(folder + "/window", settings, server->Port(), {}, 1200, 3000);
}

} // namespace
} // namespace game
