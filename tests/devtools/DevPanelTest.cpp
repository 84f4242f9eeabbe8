/*
 * Drives the developer panels inside a running game session and checks their texts, their output,
 * the component types they register and how they share the screen with the banner. A test starts a
 * session, installs the panels, opens or presses them directly or taps scene paths, and lets game
 * time run so that dialogs can open, close and relabel before it looks. Shutdown comes while the
 * session is still alive. The screen size and the component registry are shared by the whole
 * process, so what one test changes there would reach the next.
 */
#include <string>

#include <gtest/gtest.h>

#include "devtools/DevPanels.h"
#include "devtools/FrameworkTestPanel.h"
#include "devtools/ListTestPanel.h"
#include "devtools/TextTableViewCell.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "game/session/GameSession.h"
#include "tests/game/TestFolder.h"

namespace game
{
namespace
{
using KorvelFramework::LanguageManager;
using KorvelFramework::SystemLanguage;

// Searches below the object as well, so a button's path is enough to read the label inside it.
// When nothing is found the result names the path, and the failed comparison shows which object
// was missing.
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
        // The inner block destroys the session before its folder is removed.
        GameSession session({.saveDir = folder + "/session", .sdkPlatform = "KVDesktopSimulation"});
        const base::Result<> started = session.Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        session.RunFor(1.0);
        KorvelDevTools::DevPanels::Install();
        // Fixes the language before the list opens, so the starting texts don't depend on the
        // session's default.
        LanguageManager::Instance().SetLanguage(SystemLanguage::English);
        KorvelDevTools::DevPanels::Instance().Open(KorvelDevTools::DevPanels::LIST);
        session.RunFor(1.0);
        // Switching while the list is open relabels it; switching back restores the English texts.
        const struct
        {
            // The first case sets the language that is already active, so a switch that changes
            // nothing must leave the texts intact.
            SystemLanguage language;
            const char* title;
            const char* archives;
        } cases[] = {{SystemLanguage::English, "Developer panels", "Archives"},
                     {SystemLanguage::Chinese, "开发者面板", "存档"},
                     {SystemLanguage::English, "Developer panels", "Archives"}};
        for (const auto& c : cases)
        {
            LanguageManager::Instance().SetLanguage(c.language);
            session.RunFor(0.1);
            EXPECT_EQ(LabelAt("DialogCanvas/DevPanelList/Title"), c.title);
            EXPECT_EQ(LabelAt("DialogCanvas/DevPanelList/Buttons/Archives"), c.archives);
        }
        // A panel opened in Chinese starts in Chinese.
        LanguageManager::Instance().SetLanguage(SystemLanguage::Chinese);
        // Unlike the list, this panel is first opened after the switch, so it must pick up the
        // current language without receiving a change.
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
        const base::Result<> started = session.Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        KorvelDevTools::DevPanels::Install();
        // Pressed without opening the panel first and read with no game time in between, so the
        // call has to answer within the press itself.
        KorvelDevTools::DevPanels::Instance().Press("ConfigTables", "Load");
        std::string pane;
        for (const std::string& line : KorvelDevTools::DevPanels::Instance().Output("ConfigTables"))
            pane += line + "\n";
        EXPECT_NE(pane.find("= ok"), std::string::npos) << pane;
        // Tied to the shipped data: adding or removing rows in that table, or renaming its first
        // one, means updating these checks.
        EXPECT_NE(pane.find("6 rows"), std::string::npos) << pane;
        EXPECT_NE(pane.find("id=1 name=Cone"), std::string::npos) << pane;
        KorvelDevTools::DevPanels::Shutdown();
    }
    testing::TestFolder::Remove(folder);
}

TEST(DevPanelTest, TheFrameworksTestPanelsExistOnlyWhileTheDevPanelsAreInstalled)
{
    using KorvelDevTools::FrameworkTestPanel;
    const char* const types[] = {"FrameworkTestPanel", "ListTestPanel", "TextTableViewCell"};
    const std::string folder = testing::TestFolder::Fresh("dev-panel-framework");
    {
        GameSession session({.saveDir = folder + "/session", .sdkPlatform = "KVDesktopSimulation"});
        const base::Result<> started = session.Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        session.RunFor(1.0);
        // Has to run before Install, which is what makes these types known.
        for (const char* type : types)
            EXPECT_FALSE(engine::ComponentRegistry::Has(type)) << type << " in a game without the panels";
        // Opened by path in a plain game, the template makes a bare dialog with no test panel in it.
        KorvelFramework::Dialog* shell = KorvelFramework::DialogManager::Instance().Create(FrameworkTestPanel::PATH);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(dynamic_cast<FrameworkTestPanel*>(shell), nullptr);
        // The bare dialog is closed and given time to go, so the same template can be opened again
        // below without two of them around.
        shell->Close(false);
        session.RunFor(0.5);

        KorvelDevTools::DevPanels::Install();
        // The same path as before now yields the test panel, because the template's component type
        // can be found once the panels are installed.
        ASSERT_NE(dynamic_cast<FrameworkTestPanel*>(KorvelFramework::DialogManager::Instance().Create(FrameworkTestPanel::PATH)), nullptr);
        session.RunFor(0.8);
        ASSERT_TRUE(session.GetInput().Tap("DialogCanvas/FrameworkTestPanel/ListBtn"));
        session.RunFor(0.8);
        engine::SceneObject* list = engine::SceneObject::Find("DialogCanvas/ListTestPanel");
        ASSERT_NE(list, nullptr);
        EXPECT_NE(list->GetComponent<KorvelDevTools::ListTestPanel>(), nullptr);
        const auto cells = list->GetComponentsInChildren<KorvelDevTools::TextTableViewCell>();
        // The next statement takes the first cell, which an empty list doesn't have.
        ASSERT_FALSE(cells.empty());
        // The first cell in view shows the first row ("Row 1", "第1行").
        const engine::Label* row = cells.front()->GetSceneObject().GetComponentInChildren<engine::Label>(true);
        ASSERT_NE(row, nullptr);
        // The digit is what the English and the Chinese text have in common, so the check holds in
        // either language.
        EXPECT_NE(row->GetText().find('1'), std::string::npos) << row->GetText();
        KorvelDevTools::DevPanels::Shutdown();
        // The session is still running here, so it is Shutdown that must take the types out of the
        // registry.
        for (const char* type : types)
            EXPECT_FALSE(engine::ComponentRegistry::Has(type)) << type << " outlived the panels";
    }
    testing::TestFolder::Remove(folder);
}

// The bottom edge of an element on screen, in pixels from the top.
float PixelBottom(engine::World& world, const engine::UiRect& rect)
{
    // Both corners are transformed and the larger y is taken, because the mapping may turn the
    // rectangle upside down. Pixel y grows downwards, so corners at 650 and 700 give a bottom edge
    // of 700.
    const glm::mat4 toPixels = engine::UiSystem::Of(world).GetLocalToPixels(rect);
    const engine::UiRect::Area local = rect.GetLocalArea();
    return std::max((toPixels * glm::vec4(local.min, 0.0f, 1.0f)).y, (toPixels * glm::vec4(local.max, 0.0f, 1.0f)).y);
}

TEST(DevPanelTest, NoButtonOfAnOpenPanelLiesUnderTheBannerInLandscape)
{
    const std::string folder = testing::TestFolder::Fresh("dev-panel-banner");
    // Landscape is set before any session starts, so the game and the panels are laid out for it
    // from the beginning.
    engine::Device::SetScreenSize(1280, 720);
    const struct
    {
        const char* name;
        bool video; // else the SDK panel's Banner button shows it on purpose
    } cases[] = {{"after a rewarded video, with the game's and the platform's banner shown again", true},
                 {"under the banner the Banner button showed", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameSession session({.saveDir = folder + (c.video ? "/video" : "/button"), .sdkPlatform = "KVEditor"});
        const base::Result<> started = session.Start();
        ASSERT_TRUE(started.Ok()) << started.error;
        session.RunFor(1.0);
        ASSERT_TRUE(session.GetInput().Tap("AlertCanvas/CW_PAlertOK/OkBtn")); // the start-up interstitial
        KorvelDevTools::DevPanels::Install();
        KorvelDevTools::DevPanels::Instance().Open("SDK");
        // Past the game's own delayed banner.
        session.RunFor(4.0);
        if (c.video)
        {
            // A platform that puts its banner back when a video closes, past the SDK's gate.
            engine::Subscription platformBanner(KorvelSDK::SDKEvent::RewardClose,
                                                [](bool) { KorvelSDK::KV::SDK()->ShowBanner(KorvelSDK::KVRect{}); });
            // The order matters: the button brings up the video's alert, the alert's button ends
            // the video, and the run after that lets the close event show the platform's banner
            // before anything is measured.
            ASSERT_TRUE(session.GetInput().Tap("DialogCanvas/DevSDK/Buttons/Reward"));
            session.RunFor(0.8);
            ASSERT_TRUE(session.GetInput().Tap("AlertCanvas/CW_PAlertOK/OkBtn1"));
            session.RunFor(0.8);
        }
        else
        {
            ASSERT_TRUE(session.GetInput().Tap("DialogCanvas/DevSDK/Buttons/Banner"));
            session.RunFor(0.8);
            // Without a visible banner the position check below would pass for the wrong reason.
            // Only this case demands one.
            EXPECT_GT(KorvelSDK::KV::SDK()->GetBannerHeight(), 0.0f) << "the banner did not come";
        }
        // The banner sits at the bottom edge, so its top is the screen height less its own height:
        // on this 720 pixel high screen, a banner of 100 starts at 620. With no banner the limit
        // is the screen's edge.
        const float bannerTop = static_cast<float>(engine::Device::ScreenHeight()) - KorvelSDK::KV::SDK()->GetBannerHeight();
        engine::SceneObject* panel = engine::SceneObject::Find("DialogCanvas/DevSDK");
        ASSERT_NE(panel, nullptr);
        const std::vector<engine::Button*> buttons = panel->GetComponentsInChildren<engine::Button>();
        // Also keeps the loop from passing over an empty list. A button added to the panel changes
        // this number.
        ASSERT_EQ(buttons.size(), 11u); // ten calls and the close button
        for (const engine::Button* button : buttons)
        {
            const auto* rect = button->GetSceneObject().GetComponent<engine::UiRect>();
            ASSERT_NE(rect, nullptr);
            // The half pixel allows for rounding in the layout: with the banner's top at 620, a
            // button may end at 620.5.
            EXPECT_LE(PixelBottom(session.GetWorld(), *rect), bannerTop + 0.5f) << button->GetSceneObject().GetName();
        }
        KorvelDevTools::DevPanels::Shutdown();
    }
    // Puts the portrait size back for the tests that follow in this process.
    engine::Device::SetScreenSize(720, 1280);
    testing::TestFolder::Remove(folder);
}

TEST(DevPanelTest, TheGamesBannerComesBackWhenTheLastPanelCloses)
{
    const std::string folder = testing::TestFolder::Fresh("dev-panel-banner-back");
    GameSession session({.saveDir = folder, .sdkPlatform = "KVEditor"});
    const base::Result<> started = session.Start();
    ASSERT_TRUE(started.Ok()) << started.error;
    session.RunFor(1.0);
    ASSERT_TRUE(session.GetInput().Tap("AlertCanvas/CW_PAlertOK/OkBtn")); // the start-up interstitial
    session.RunFor(4.0);                                                      // past the game's delayed banner
    // The banner must be up before the panels come, or its return at the end would show nothing.
    ASSERT_TRUE(KorvelSDK::KVSDKManager::Instance().IsShowBanner());
    KorvelDevTools::DevPanels::Install();
    KorvelDevTools::DevPanels::Instance().Open(KorvelDevTools::DevPanels::LIST);
    session.RunFor(0.5);
    // Opened from the list, which stays open behind it, so two panels are now open at once.
    ASSERT_TRUE(session.GetInput().Tap("DialogCanvas/DevPanelList/Buttons/SDK"));
    session.RunFor(0.8);
    EXPECT_FALSE(KorvelSDK::KVSDKManager::Instance().IsShowBanner()) << "the banner covers the panels";
    ASSERT_TRUE(session.GetInput().Tap("DialogCanvas/DevSDK/CloseBtn"));
    session.RunFor(0.8);
    // Closing one of two panels must not release the banner; it stays hidden until the last one is
    // gone.
    EXPECT_FALSE(KorvelSDK::KVSDKManager::Instance().IsShowBanner()) << "the panel list is still open";
    ASSERT_TRUE(session.GetInput().Tap("DialogCanvas/DevPanelList/CloseBtn"));
    session.RunFor(0.8);
    EXPECT_TRUE(KorvelSDK::KVSDKManager::Instance().IsShowBanner()) << "the game lost its banner to the panels";
    // Comes after the last check, so the banner's return is due to closing the list and not to the
    // shutdown.
    KorvelDevTools::DevPanels::Shutdown();
    testing::TestFolder::Remove(folder);
}

} // namespace
} // namespace game
