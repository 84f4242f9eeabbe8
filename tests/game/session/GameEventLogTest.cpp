/*
 * Checks that raised events reach the log through subscription alone: nothing is handed to it
 * directly. One test reads back the JSON lines written to a file, the other the entries kept in
 * memory, where framework screen events join the game's own.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "framework/ui/UIEvents.h"
#include "game/records/GameEvents.h"
#include "game/session/GameEventLog.h"

namespace game
{
namespace
{
TEST(GameEventLog, WritesOneJsonLinePerEventWithTimeFrameAndTypeFirst)
{
    engine::World world;
    // The expected lines show this half-second tick moving the logged time by only 0.25; the next
    // tick, of 0.25, brings it to 0.5.
    world.Tick(0.5);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The inner scope ends the log before the file is read. The file stays open, since the
        // test rewinds and closes it itself.
        GameEventLog log(file, true);
        GameEvents::Raise("play_started");
        // The "type" field must not replace the event's own type, so it is missing from the
        // expected line.
        GameEvents::Raise("prop_eaten", {{"cost", 2}, {"amount", 3}, {"type", "ignored"}});
        world.Tick(0.25);
        GameEvents::Raise("radius", {{"radius", 1.25}});
        EXPECT_EQ(log.Count("prop_eaten"), 1u);
        EXPECT_EQ(log.EntriesOf("radius").size(), 1u);
    }
    GameEvents::Raise("after_close"); // nobody listens any more
    std::rewind(file);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr)
    {
        text += buffer;
    }
    std::fclose(file);
    EXPECT_EQ(text, "{\"t\":0.25,\"frame\":1,\"type\":\"play_started\"}\n"
                    "{\"t\":0.25,\"frame\":1,\"type\":\"prop_eaten\",\"cost\":2,\"amount\":3}\n"
                    "{\"t\":0.5,\"frame\":2,\"type\":\"radius\",\"radius\":1.25}\n");
}

TEST(GameEventLog, LogsTheFrameworksScreensBesideTheGamesEvents)
{
    engine::World world;
    // With no file the entries are still kept, which is all this test reads.
    GameEventLog log(nullptr, true);
    KorvelFramework::UIEvents::Raise("dialog_opened", {{"path", "SDKWidgets/Privacy/PrivacyPPanel"}});
    KorvelFramework::UIEvents::Raise("alert", {{"kind", "toast"}, {"text", "Saved"}});
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0]["type"], "dialog_opened");
    EXPECT_EQ(log.Entries()[0]["path"], "SDKWidgets/Privacy/PrivacyPPanel");
    EXPECT_EQ(log.Entries()[1]["kind"], "toast");
}
} // namespace
} // namespace game
