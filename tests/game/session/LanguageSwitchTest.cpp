// A change of language reaches every text on screen at once, whichever screen is open: the language is
// switched with each screen up in turn, and every label of the game's canvas and of an open dialog is read.
// A text is in the wrong language when its characters are of the other script: Latin letters on a Chinese
// screen, Chinese characters on an English one.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/RevivePanel.h"
#include "game/hole/UIFinish.h"
#include "game/meta/UIGameOver.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKBase.h"
#include "sdk/core/SDKConfig.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

using gamekit::SettingKey;
using gamekit::Settings;

// The publication number is the registration text of the deployment, not a text of either language.
constexpr const char* PUBLICATION_NUMBER = "Canvas/Isbn/Text";
// The age-rating badge on the main menu and the notice it opens.
constexpr const char* AGE_BADGE = "Canvas/MainMenu/AgeBadge/AgeWidget";
constexpr const char* AGE_NOTICE = "DialogCanvas/AgePanel";

// The text without the game's name, which is the same in both languages ("Sinkhaven是一款...").
std::string WithoutGameName(std::string text)
{
    const std::string& name = KorvelSDK::SDKConfig::GameName;
    if (name.empty())
        return text;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.erase(at, name.size());
    return text;
}

// Code points of a UTF-8 text (a broken sequence reads as one replacement point).
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(length == 1 && lead >= 0x80 ? 0xFFFD : point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

bool IsLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsChineseCharacter(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

class LanguageSwitchTest : public testing::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        StartAtTheMenu();
    }

    void TearDown() override
    {
        Settings::SetBool(SettingKey::IsChinese, false);
        SessionFixture::TearDown();
    }

    // Every visible label with a text under the canvases a player reads.
    static std::vector<engine::Label*> VisibleLabels()
    {
        std::vector<engine::Label*> labels;
        for (const char* root : {"Canvas", "DialogCanvas"})
        {
            engine::SceneObject* canvas = engine::SceneObject::Find(root);
            if (canvas == nullptr || !canvas->IsActiveInHierarchy())
                continue;
            for (engine::Label* label : canvas->GetComponentsInChildren<engine::Label>())
                if (label->GetSceneObject().IsActiveInHierarchy() && !label->GetText().empty() &&
                    label->GetSceneObject().GetPath() != PUBLICATION_NUMBER)
                    labels.push_back(label);
        }
        return labels;
    }

    // Every visible label reads in the current language and none in the other.
    void ExpectOneLanguage(const std::string& screen)
    {
        const bool chinese = Settings::IsChinese();
        int read = 0;
        for (engine::Label* label : VisibleLabels())
        {
            ++read;
            for (char32_t c : CodePoints(WithoutGameName(label->GetText())))
            {
                const bool foreign = chinese ? IsLatinLetter(c) : IsChineseCharacter(c);
                if (foreign)
                {
                    ADD_FAILURE() << screen << " in " << (chinese ? "Chinese" : "English") << ": "
                                  << label->GetSceneObject().GetPath() << " reads \"" << label->GetText() << "\"";
                    break;
                }
            }
        }
        EXPECT_GT(read, 0) << screen << " shows no text";
    }

    // Switches to Chinese and back with the screen open, reading it (and running `alsoCheck`) after each
    // switch.
    void SwitchAndRead(const std::string& screen, const std::function<void()>& alsoCheck = {})
    {
        SCOPED_TRACE(screen);
        for (bool chinese : {true, false})
        {
            Settings::SetBool(SettingKey::IsChinese, chinese);
            RunFrames(2);
            ExpectOneLanguage(screen);
            if (alsoCheck)
                alsoCheck();
        }
    }

    // The badge shows the age picture of the current language, not the one it opened with.
    static void ExpectAgeBadgeInTheLanguage()
    {
        engine::SceneObject* picture = engine::SceneObject::Find(std::string(AGE_BADGE) + "/AgeImage");
        ASSERT_NE(picture, nullptr) << "the main menu has no age badge";
        const auto shown = picture->GetComponent<engine::UiImage>()->GetSprite();
        const auto expected = KorvelFramework::LanguageManager::Instance().GetSprite(
            "age" + std::to_string(KorvelSDK::KV::SDK()->GetAge()), true);
        ASSERT_TRUE(shown && expected);
        EXPECT_EQ(shown->GetTexture().get(), expected->GetTexture().get())
            << "the age badge shows another language's picture";
    }

    void Tap(const std::string& path)
    {
        ASSERT_TRUE(session->GetInput().Tap(path)) << path;
        RunSeconds(1.0);
    }
};

TEST_F(LanguageSwitchTest, EveryOpenScreenChangesItsWholeTextAtOnce)
{
    SwitchAndRead("the main menu", ExpectAgeBadgeInTheLanguage);
    Tap(AGE_BADGE);
    ASSERT_NE(engine::SceneObject::Find(AGE_NOTICE), nullptr) << "the badge opened no notice";
    SwitchAndRead("the age notice");
    Tap(std::string(AGE_NOTICE) + "/CloseBtn");
    ASSERT_EQ(engine::SceneObject::Find(AGE_NOTICE), nullptr) << "the age notice stayed open";
    Tap("Canvas/MainMenu/SettingsButton");
    SwitchAndRead("the settings panel");
    Tap("Canvas/Settings/Overlay/Panel/CloseButton");
    Tap("Canvas/MainMenu/StoreButton");
    SwitchAndRead("the store");
    Tap("Canvas/Store/Panel/CloseButton");

    StartPlaying();
    Swallow(0);
    Swallow(1);
    RunSeconds(0.5);
    SwitchAndRead("the game");
    ASSERT_TRUE(RunUntil(
        [] {
            return LevelController::uiGame != nullptr && LevelController::uiGame->GetRevivePanel() != nullptr &&
                   LevelController::uiGame->GetRevivePanel()->IsShown();
        },
        60.0));
    RunSeconds(1.0);
    SwitchAndRead("the revive offer");
    Tap("Canvas/Game/RevivePanel/Panel/SkipButton");
    ASSERT_TRUE(RunUntil([] { return gamekit::UIController::IsPageDisplayed<UIFinish>(); }, 8.0));
    RunSeconds(0.5);
    SwitchAndRead("the finish");
    ASSERT_TRUE(session->GetInput().Press(UIFinish::PATH));
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Complete; }, 8.0));
    session->GetInput().Unpress();
    RunSeconds(1.0);
    SwitchAndRead("the level-complete page");
    Tap("Canvas/LevelComplete/HomeButton");
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Menu; }, 5.0));
    RunSeconds(1.0);
    SwitchAndRead("the main menu after an attempt");

    gamekit::UIController::ShowPage<UIGameOver>();
    RunSeconds(3.0);
    SwitchAndRead("the game-over card");
}

} // namespace
} // namespace game
