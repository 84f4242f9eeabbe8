/*
 * Drives the settings panel as a player would, in a running session: it taps buttons by their
 * scene path, lets frames pass, and compares label texts, stored settings and the engine's shadow
 * mode. Each test starts from the main menu once the loading screen has gone and opens the panel
 * from there. Settings are static and outlast a session, so what a test taps stays in force until
 * something sets it back.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/ui/Label.h"
#include "framework/ui/language/LanguageManager.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/ui/LoadingScreen.h"
#include "game/flow/UISettingsPanel.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

using gamekit::SettingKey;
using gamekit::Settings;

class UISettingsPanelTest : public testing::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        StartSession();
        // Taps need the menu in view, so the loading screen has to go first. A failed ASSERT in
        // SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    }

    void TearDown() override
    {
        // Both tests switch the language to Chinese, so it is put back while the session still
        // exists.
        Settings::SetBool(SettingKey::IsChinese, false);
        SessionFixture::TearDown();
    }

    // Keeps the tap's own result and then runs two frames, so that the caller's next check sees
    // the interface after it has had time to react.
    bool Tap(const std::string& path)
    {
        const bool tapped = session->GetInput().Tap(path);
        RunFrames(2);
        return tapped;
    }

    static std::string Text(const std::string& path)
    {
        engine::SceneObject* object = engine::SceneObject::Find(path);
        return object != nullptr ? object->GetComponent<engine::Label>()->GetText() : "(missing)";
    }

    static constexpr const char* PANEL = "Canvas/Settings/Overlay/Panel";
};

TEST_F(UISettingsPanelTest, SwitchesWriteTheSettingsThatLastAndTheOpenScreensFollowTheLanguage)
{
    ASSERT_TRUE(Tap("Canvas/MainMenu/SettingsButton"));
    EXPECT_TRUE(engine::SceneObject::Find(PANEL)->IsActiveInHierarchy());
    EXPECT_EQ(Text(std::string(PANEL) + "/Sound/Button/Text"), "ON");
    EXPECT_EQ(Text(std::string(PANEL) + "/Language/Button/Text"), "ENGLISH");
    EXPECT_EQ(Text("Canvas/MainMenu/PlayHint"), "HOLD AND DRAG TO PLAY");

    ASSERT_TRUE(Tap(std::string(PANEL) + "/Sound/Button"));
    ASSERT_TRUE(Tap(std::string(PANEL) + "/Vibration/Button"));
    EXPECT_FALSE(Settings::GetBool(SettingKey::Volume));
    EXPECT_FALSE(Settings::GetBool(SettingKey::Vibration));
    EXPECT_EQ(Text(std::string(PANEL) + "/Sound/Button/Text"), "OFF");

    ASSERT_TRUE(Tap(std::string(PANEL) + "/Language/Button"));
    EXPECT_TRUE(Settings::IsChinese());
    // Everything on screen follows at once: the panel, the menu behind it, the framework's texts.
    EXPECT_EQ(Text(std::string(PANEL) + "/Title"), "设置");
    // The button names the language in force, not the one that the next tap would bring: ENGLISH
    // before the tap, 中文 after it.
    EXPECT_EQ(Text(std::string(PANEL) + "/Language/Button/Text"), "中文");
    EXPECT_EQ(Text(std::string(PANEL) + "/Sound/Button/Text"), "关");
    EXPECT_NE(Text("Canvas/MainMenu/PlayHint"), "HOLD AND DRAG TO PLAY");
    // The manager is looked up without relying on it being there; with none, the check is skipped.
    if (KorvelFramework::LanguageManager* language = KorvelFramework::LanguageManager::Existing())
    {
        EXPECT_EQ(language->CurLanguage(), KorvelFramework::SystemLanguage::ChineseSimplified);
    }

    ASSERT_TRUE(Tap(std::string(PANEL) + "/CloseButton"));
    // IsActiveSelf asks about the overlay's own switch, so a hidden parent would not satisfy this.
    EXPECT_FALSE(engine::SceneObject::Find("Canvas/Settings/Overlay")->IsActiveSelf());

    // The choices are kept with the preferences: a later run reads them back.
    RunFrames(2);
    engine::Preferences::Save();
    engine::Preferences::Reload();
    // Both switches started at on, so the values read back as off must be those saved from the
    // taps.
    EXPECT_FALSE(Settings::GetBool(SettingKey::Volume));
    EXPECT_FALSE(Settings::GetBool(SettingKey::Vibration));
    EXPECT_TRUE(Settings::IsChinese());
}

TEST_F(UISettingsPanelTest, TheShadowsSwitchTurnsTheSunShadowMapIntoBlobsAndBack)
{
    ASSERT_TRUE(Tap("Canvas/MainMenu/SettingsButton"));
    const std::string button = std::string(PANEL) + "/Shadows/Button";
    EXPECT_EQ(Text(std::string(PANEL) + "/Shadows/Caption"), "SHADOWS");
    EXPECT_EQ(Text(button + "/Text"), "ON");
    EXPECT_EQ(engine::RenderSettings::shadowMode, engine::ShadowMode::Map);

    ASSERT_TRUE(Tap(button));
    EXPECT_FALSE(Settings::GetBool(SettingKey::Shadows));
    EXPECT_EQ(Text(button + "/Text"), "OFF");
    EXPECT_EQ(engine::RenderSettings::shadowMode, engine::ShadowMode::Blob);
    ASSERT_TRUE(Tap(std::string(PANEL) + "/Language/Button"));
    EXPECT_EQ(Text(std::string(PANEL) + "/Shadows/Caption"), "阴影");
    EXPECT_EQ(Text(button + "/Text"), "关");

    // The panel is in Chinese by now. The button is found by its path, which does not depend on
    // the text shown.
    ASSERT_TRUE(Tap(button));
    EXPECT_TRUE(Settings::GetBool(SettingKey::Shadows));
    EXPECT_EQ(engine::RenderSettings::shadowMode, engine::ShadowMode::Map);
}

} // namespace
} // namespace game
