// A change of language reaches every text on screen at once, whichever screen is open: the language is
// switched with each screen up in turn, and every label of the game's canvas and of an open dialog is read.
// A text is in the wrong language when its characters are of the other script: Latin letters on a Chinese
// screen, Chinese characters on an English one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/ui/alert/AlertManager.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/RevivePanel.h"
#include "game/meta/UIFinish.h"
#include "game/meta/UIGameOver.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

using gamekit::SettingKey;
using gamekit::Settings;

// The publication number is the registration text of the deployment, not a text of either language.
constexpr const char* PUBLICATION_NUMBER = "Canvas/Isbn/Text";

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
            for (char32_t c : CodePoints(label->GetText()))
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

    // Switches to Chinese and back with the screen open, reading it after each switch.
    void SwitchAndRead(const std::string& screen)
    {
        SCOPED_TRACE(screen);
        for (bool chinese : {true, false})
        {
            Settings::SetBool(SettingKey::IsChinese, chinese);
            RunFrames(2);
            ExpectOneLanguage(screen);
        }
    }

    void Tap(const std::string& path)
    {
        ASSERT_TRUE(session->GetInput().Tap(path)) << path;
        RunSeconds(1.0);
    }
};

TEST_F(LanguageSwitchTest, EveryOpenScreenChangesItsWholeTextAtOnce)
{
    SwitchAndRead("the main menu");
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
