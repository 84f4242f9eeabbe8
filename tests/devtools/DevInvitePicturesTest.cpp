/*
 * Runs the invitation query against a local data server and checks which avatar pictures arrive,
 * what the panel writes about them and what its picture slots show. Pane reads the written output
 * and PicturesShown reads the scene, so a test can tell a picture that was loaded from one that is
 * on screen. The avatar address is static configuration: a test sets it before a press, and the
 * fixture saves it and puts it back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/DevInvitePictures.h"
#include "devtools/DevPanels.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "game/session/GameSession.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "tests/game/TestFolder.h"
#include "tests/server/ServerProcess.h"

namespace game
{
namespace
{
using KorvelDevTools::DevInvitePictures;
using KorvelDevTools::DevPanels;
using korvel::server::testing::ServerProcess;

// Joins the output lines into one text, which the checks search and also print when they fail.
std::string Pane(const std::string& panel)
{
    std::string pane;
    for (const std::string& line : DevPanels::Instance().Output(panel))
        pane += line + "\n";
    return pane;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Counts slots 0 to 4 that hold an image with a texture. A missing slot, image or texture simply
// isn't counted, so no row at all gives 0.
std::size_t PicturesShown()
{
    std::size_t shown = 0;
    for (int i = 0; i < 5; ++i)
        if (engine::SceneObject* slot = engine::SceneObject::Find("DialogCanvas/DevInvitations/Buttons/Pictures/" + std::to_string(i)))
            if (const auto* image = slot->GetComponent<engine::RawImage>(); image != nullptr && image->GetTexture())
                ++shown;
    return shown;
}

class DevInvitePicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testing::TestFolder::Fresh("dev-invite-pictures");
        savedAvatar = KorvelSDK::KVEditorConfig::AvatarUrl;
    }
    void TearDown() override
    {
        KorvelSDK::KVEditorConfig::AvatarUrl = savedAvatar;
        testing::TestFolder::Remove(folder);
    }

    std::string folder;
    std::string savedAvatar;
};

// The editor simulation's five invite records all carry the configured avatar address; the press
// answers once, from what arrived by its deadline (failed downloads never answer).
TEST_F(DevInvitePicturesTest, EachRecordsPictureIsReportedAsItArrivesAndThePressAnswersOnce)
{
    // One server answers all four cases, while each case gets its own session and its own panels.
    ServerProcess server(folder + "/server.db", folder + "/server.log");
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    const struct
    {
        const char* name;
        std::string avatar;
        const char* outcome;
        const char* perRecord; // the pane line each record gets
        std::size_t shown;
    } cases[] = {
        {"served by the data server", base + "images/avatar.png", "= ok", ": loaded 128x128", 5},
        {"not on the server", base + "images/none.png", "= time-out", ": no picture (timed out)", 0},
        {"not a picture", base + "comm/company/korvel/app/src/main/assets/privacypolicy.txt", "= time-out",
         ": no picture (timed out)", 0},
        {"no address", "", "= failure", ": no picture (no address)", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the session starts and the query is pressed, since the records carry whatever
        // address is configured.
        KorvelSDK::KVEditorConfig::AvatarUrl = c.avatar;
        // The pointer difference is the case's index, giving save folders session-0 to session-3,
        // so no case loads what another saved.
        GameSession session({.saveDir = folder + "/session-" + std::to_string(&c - cases),
                             .sdkPlatform = "KVEditor", .waitForRequests = true});
        const base::Result<> started = session.Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        session.RunFor(0.5);
        DevPanels::Install();
        DevPanels::Instance().Open("Invitations");
        session.RunFor(0.5);
        DevPanels::Instance().Press("Invitations", "Query");
        // The deadline is game time: just before it, a press still waiting has no outcome.
        session.RunFor(DevInvitePictures::DEADLINE_SECONDS - 0.5);
        const std::string before = Pane("Invitations");
        // Half a second short of the deadline plus one second ends half a second past it, when a
        // time-out must have been written.
        session.RunFor(1.0);
        const std::string pane = Pane("Invitations");
        EXPECT_EQ(Occurrences(pane, c.perRecord), 5u) << pane;
        // The outcome marker may appear only once, however many of the five records reported a
        // line of their own.
        EXPECT_EQ(Occurrences(pane, "  = "), 1u) << pane;
        EXPECT_NE(pane.find(c.outcome), std::string::npos) << pane;
        // Only a time-out has to wait for the deadline. The other outcomes may come earlier, so
        // nothing is asked of the earlier text for them.
        if (std::string(c.outcome) == "= time-out")
        {
            EXPECT_EQ(before.find("  = "), std::string::npos) << before;
        }
        EXPECT_NE(pane.find(std::to_string(c.shown) + " of 5 pictures"), std::string::npos) << pane;
        EXPECT_EQ(PicturesShown(), c.shown);
        // Every slot is captioned with its record's name, picture or not.
        engine::SceneObject* caption = engine::SceneObject::Find("DialogCanvas/DevInvitations/Buttons/Pictures/4/Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetComponent<engine::Label>()->GetText(), "test4");
        // Ends this case's panels before its session goes, and the next case installs them afresh.
        DevPanels::Shutdown();
    }
}

TEST_F(DevInvitePicturesTest, ALatePictureOfAnEarlierPressStaysOutOfTheNextPressesRow)
{
    ServerProcess server(folder + "/server.db", folder + "/server.log");
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    GameSession session({.saveDir = folder + "/session", .sdkPlatform = "KVEditor", .waitForRequests = true});
    const base::Result<> started = session.Start();
    ASSERT_TRUE(started.Ok()) << started.error;
    session.RunFor(0.5);
    DevPanels::Install();
    DevPanels::Instance().Open("Invitations");
    session.RunFor(0.5);
    // Both presses go out before any picture arrives; only the second one's row is on screen.
    KorvelSDK::KVEditorConfig::AvatarUrl = base + "images/avatar.png";
    // No time passes between the two presses, so the address changes while the first is still
    // waiting. Each press must keep the address it was made with: the first loads five pictures,
    // the second none.
    DevPanels::Instance().Press("Invitations", "Query");
    KorvelSDK::KVEditorConfig::AvatarUrl = base + "images/none.png";
    DevPanels::Instance().Press("Invitations", "Query");
    // Both presses were made at the same game time, so one deadline and a half second settles
    // both.
    session.RunFor(DevInvitePictures::DEADLINE_SECONDS + 0.5);
    const std::string pane = Pane("Invitations");
    EXPECT_EQ(Occurrences(pane, ": loaded 128x128"), 5u) << pane; // the first press's own lines
    EXPECT_EQ(Occurrences(pane, "= ok"), 1u) << pane;
    EXPECT_EQ(Occurrences(pane, "= time-out"), 1u) << pane;
    // Five pictures were loaded, yet none may be on screen: the visible row belongs to the second
    // press, which received nothing.
    EXPECT_EQ(PicturesShown(), 0u);
    DevPanels::Shutdown();
}

} // namespace
} // namespace game
