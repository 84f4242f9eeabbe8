/*
 * Drives the developer panels inside a running GameSession and checks the text they show. One test
 * switches the language and compares labels found by their scene path; the other presses a panel's
 * button and searches the lines it put out. Both install the panels only after the session has
 * started and shut them down while it still exists.
 */
#include <string>

#include <gtest/gtest.h>

#include "devtools/DevPanels.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/ui/language/LanguageManager.h"
#include "game/session/GameSession.h"
#include "tests/game/TestFolder.h"

namespace game
{
namespace
{
using KorvelFramework::LanguageManager;
using KorvelFramework::SystemLanguage;

std::string LabelAt(const std::string& path)
{
    engine::SceneObject* object = engine::SceneObject::Find(path);
    const engine::Label* label = object != nullptr ? object->GetComponentInChildren<engine::Label>(true) : nullptr;
    return label != nullptr ? label->GetText() : "<none at " + path + ">";
}

TEST(DevPanelTest, TitlesAndButtonLabelsFollowTheLanguageSwitch)
{
    const std::string folder = testing::TestFolder::Fresh("dev-panel-language");
    {
        // The inner scope destroys the session before its folder is removed.
        GameSession session({.saveDir = folder + "/session", .sdkPlatform = "KVDesktopSimulation"});
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        session.RunFor(1.0);
        KorvelDevTools::DevPanels::Install();
        LanguageManager::Instance().SetLanguage(SystemLanguage::English);
        KorvelDevTools::DevPanels::Instance().Open(KorvelDevTools::DevPanels::LIST);
        session.RunFor(1.0);
        // Switching while the list is open relabels it; switching back restores the English texts.
        const struct
        {
            SystemLanguage language;
            const char* title;
            const char* archives;
        } cases[] = {{SystemLanguage::English, "Developer panels", "Archives"},
                     {SystemLanguage::Chinese, "开发者面板", "存档"},
                     {SystemLanguage::English, "Developer panels", "Archives"}};
        // The first row sets the language already in force, so it checks the texts the list opened
        // with. The list is not reopened between rows, so later texts must come from relabelling.
        for (const auto& c : cases)
        {
            LanguageManager::Instance().SetLanguage(c.language);
            session.RunFor(0.1);
            EXPECT_EQ(LabelAt("DialogCanvas/DevPanelList/Title"), c.title);
            EXPECT_EQ(LabelAt("DialogCanvas/DevPanelList/Buttons/Archives"), c.archives);
        }
        // A panel opened in Chinese starts in Chinese.
        LanguageManager::Instance().SetLanguage(SystemLanguage::Chinese);
        KorvelDevTools::DevPanels::Instance().Open("SDK");
        session.RunFor(1.0);
        EXPECT_EQ(LabelAt("DialogCanvas/DevSDK/Buttons/Reward"), "激励视频");
        KorvelDevTools::DevPanels::Shutdown();
    }
    testing::TestFolder::Remove(folder);
}

TEST(DevPanelTest, TheConfigTablesPanelShowsTheShippedTablesRows)
{
    const std::string folder = testing::TestFolder::Fresh("dev-panel-tables");
    {
        GameSession session({.saveDir = folder + "/session", .sdkPlatform = "KVDesktopSimulation"});
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        KorvelDevTools::DevPanels::Install();
        // No frame runs between the press and the reading, so the output must be complete when
        // Press returns.
        KorvelDevTools::DevPanels::Instance().Press("ConfigTables", "Load");
        std::string pane;
        // Joined into one string so that a failure prints the whole pane; the newlines keep a
        // match from spanning two lines.
        for (const std::string& line : KorvelDevTools::DevPanels::Instance().Output("ConfigTables"))
            pane += line + "\n";
        EXPECT_NE(pane.find("= ok"), std::string::npos) << pane;
        EXPECT_NE(pane.find("6 rows"), std::string::npos) << pane;
        EXPECT_NE(pane.find("id=1 name=Cone"), std::string::npos) << pane;
        KorvelDevTools::DevPanels::Shutdown();
    }
    testing::TestFolder::Remove(folder);
}

} // namespace
} // namespace game
