/*
 * Plays the game without a window and judges it by its event log. Two tests drive a session inside
 * the test process through the fixture, one with the auto player and one with a script of timed
 * inputs. The third starts the real executable twice with the same seed and compares the two event
 * files as text. The script must be written before the session starts, and each executable run
 * must have ended before its events are read.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/flow/GameController.h"
#include "game/session/AutoPlayer.h"
#include "tests/app/Executable.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
class HeadlessRunTest : public testing::SessionFixture
{
protected:
    // Searches the whole log on each call, so RunUntil can poll it and won't miss a load that
    // happened between two checks.
    bool LevelLoaded(int level) const
    {
        for (const auto& entry : session->GetEventLog()->EntriesOf("level_loaded"))
        {
            if (entry["level"] == level)
            {
                return true;
            }
        }
        return false;
    }
};

TEST_F(HeadlessRunTest, AutoplayClearsLevelZeroAndMovesOn)
{
    StartSession(true);
    // Stops as soon as level 1 loads, so the last "won" entry below still belongs to level 0. On a
    // timeout the message tells a run that kept losing from one that got stuck.
    ASSERT_TRUE(RunUntil([this] { return LevelLoaded(1); }, 400.0))
        << "won " << Count("won") << ", lost " << Count("lost") << " after " << session->GetWorld().GetGameTime()
        << " s";
    const auto won = session->GetEventLog()->EntriesOf("won");
    ASSERT_FALSE(won.empty());
    EXPECT_EQ(won.back()["level"], 0);
    const auto complete = session->GetEventLog()->EntriesOf("level_complete");
    ASSERT_FALSE(complete.empty());
    EXPECT_EQ(complete.back()["currency"], "Gems");
    const auto claimed = session->GetEventLog()->EntriesOf("claimed");
    ASSERT_FALSE(claimed.empty());
    EXPECT_EQ(claimed.back()["currency"], "Gems");
    EXPECT_EQ(GameController::LevelId(), 1);
    // Everything a won level swallowed was counted.
    const auto spawned = session->GetEventLog()->EntriesOf("finish_spawned");
    ASSERT_FALSE(spawned.empty());
    EXPECT_EQ(spawned.back()["collected"], spawned.back()["props"]);
    EXPECT_GE(session->GetAutoPlayer()->LevelsWon(), 1) << "attempts " << session->GetAutoPlayer()->Attempts();
}

TEST_F(HeadlessRunTest, AScriptTapsAnUpgradeAndSteersTheHole)
{
    const std::string script = saveDir + "/script.jsonl";
    // The temporary stream is closed at the end of the statement, before the session gets the
    // path.
    std::ofstream(script) << "{\"t\": 1.5, \"tap\": \"Canvas/MainMenu/Upgrades/HoleSize\"}\n"
                             "{\"t\": 2.5, \"joystick\": [0.0, 1.0]}\n"
                             "{\"t\": 4.0, \"release\": true}\n";
    StartSession(false, script);
    // One second past the last script entry at 4.0, so all three have come due.
    RunSeconds(5.0);
    // No money in a fresh install: the tap plays a video that grants the stage.
    const auto upgrades = session->GetEventLog()->EntriesOf("upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]["upgrade"], "HoleSize");
    EXPECT_EQ(upgrades[0]["level"], 1);
    const auto started = session->GetEventLog()->EntriesOf("play_started");
    ASSERT_EQ(started.size(), 1u);
    // Play must start between 2.45 and 2.55: the joystick begins it, and the tap at 1.5 does not.
    EXPECT_NEAR(started[0]["t"].get<double>(), 2.5, 0.05);
    EXPECT_GT(Count("radius"), 0u);
}

// A file that can't be opened reads as an empty string.
std::string Read(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(HeadlessRunTest, TheExecutableReplaysASeededRunLineForLine)
{
    const std::string executable = testing::Executable();
    if (executable.empty())
    {
        GTEST_SKIP() << "no sinkhaven executable next to the tests";
    }
    std::string logs[2];
    for (int run = 0; run < 2; ++run)
    {
        // Each run has its own save folder, or the second would start from the progress of the
        // first and the logs would differ.
        const std::string dir = saveDir + "/run" + std::to_string(run);
        const std::string events = saveDir + "/events" + std::to_string(run) + ".jsonl";
        ASSERT_EQ(testing::RunExecutable({executable, "--headless", "--seconds", "20", "--seed", "7", "--autoplay", "--save-dir", dir,
                       "--data", std::string(SINKHAVEN_SOURCE_DIR) + "/data", "--events", events}),
                  0);
        logs[run] = Read(events);
    }
    EXPECT_EQ(logs[0], logs[1]);
    // Every line is an object that starts with the game time, the frame and the type.
    std::istringstream lines(logs[0]);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
    {
        // The ordered type keeps the keys as written; the default one sorts them and would put
        // "frame" before "t".
        const auto entry = nlohmann::ordered_json::parse(line);
        ASSERT_TRUE(entry.is_object());
        auto it = entry.begin();
        EXPECT_EQ(it.key(), "t");
        EXPECT_EQ((++it).key(), "frame");
        EXPECT_EQ((++it).key(), "type");
        ++count;
    }
    // Two empty logs would also be equal, so this and the count make sure that something was
    // played.
    EXPECT_NE(logs[0].find("\"type\":\"prop_eaten\""), std::string::npos);
    EXPECT_GT(count, 10);
}
} // namespace
} // namespace game
