// Every page of the game at every phone and tablet shape, portrait and landscape, under the simulated
// banner as it comes by default and as the local play's settings shape it: every button is whole on
// screen and clear of the banner and the screen's edges, big enough to hit, its captions legible, and a
// tap at its centre (by object path, as a finger would) reaches it and makes it react.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Sprite.h"
#include "framework/ui/language/LanguageManager.h"
#include "sdk/core/DeploymentSettings.h"
#include "sdk/core/KV.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/KVSDKBase.h"
#include "framework/ui/alert/AlertManager.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/hole/PlayerBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/UpgradesDatabase.h"
#include "gamekit/camera/CameraController.h"
#include "game/meta/RevivePanel.h"
#include "game/hole/UIFinish.h"
#include "game/meta/UIGameOver.h"
#include "sdk/core/KVSDKManager.h"
#include "tests/game/GameTestData.h"
#include "tests/game/SessionFixture.h"
#include "tests/game/UiPixels.h"

namespace game
{
namespace
{

struct Shape
{
    int width;
    int height;
    /// The banner as config/local.json shapes it, instead of the simulation's default.
    bool localBanner = false;
};

std::string Name(const ::testing::TestParamInfo<Shape>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.localBanner ? "_LocalBanner" : "");
}

// Applies the banner's style of the local play's settings file, and nothing else of it.
void UseLocalBannerStyle()
{
    std::ifstream file(std::string(SINKHAVEN_SOURCE_DIR) + "/config/local.json");
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::ordered_json settings = nlohmann::ordered_json::parse(text.str());
    ASSERT_TRUE(settings.contains("KVEditorConfig") && settings["KVEditorConfig"].contains("BannerStyle"));
    const nlohmann::ordered_json banner = {{"KVEditorConfig", {{"BannerStyle", settings["KVEditorConfig"]["BannerStyle"]}}}};
    ASSERT_EQ(KorvelSDK::DeploymentSettings::Apply(banner), "");
}

// A finger is about 7 mm: on the smallest of these screens that is some 40 pixels.
constexpr float MIN_TAP_PIXELS = 40.0f;
// Captions smaller than this many pixels cannot be read on a phone.
constexpr float MIN_FONT_PIXELS = 16.0f;
// A control keeps this many pixels from the banner and from the screen's edges (rounded corners, the
// system's gesture strips).
constexpr float CLEARANCE_PIXELS = 8.0f;
// The desktop simulation's banner picture.
constexpr const char* BANNER = "BannerCanvas/BannerImage";
// The framework's loading overlay, shown while an advertisement is asked for.
constexpr const char* LOADING_OVERLAY = "AlertCanvas/CW_LoadingPanel";
// The desktop simulation's box for an advertisement.
constexpr const char* AD_BOX = "AlertCanvas/CW_PAlertOK";
// The age-rating badge on the main menu and the notice it opens.
constexpr const char* AGE_BADGE_NAME = "AgeBadge/AgeWidget";
constexpr const char* AGE_BADGE = "Canvas/MainMenu/AgeBadge/AgeWidget";
constexpr const char* AGE_NOTICE = "DialogCanvas/AgePanel";

class ScreenShapesTest : public testing::SessionFixture, public ::testing::WithParamInterface<Shape>
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The desktop simulation shows its banner picture and asks for every advertisement in a box.
        sdkPlatform = "KVEditor";
        if (GetParam().localBanner)
        {
            ASSERT_NO_FATAL_FAILURE(UseLocalBannerStyle());
        }
        engine::Device::SetScreenSize(GetParam().width, GetParam().height);
        StartSession();
        ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
        // Every page is tapped with the advertising banner up, as a player sees them.
        ASSERT_TRUE(RunUntil([] { return KorvelSDK::KVSDKManager::Instance().GetBannerHeight() > 0.0f; }, 6.0))
            << "the banner never came";
        AnswerAdvertisementBoxes();
        RunSeconds(0.6);
    }

    engine::UiSystem& Ui() { return engine::UiSystem::Of(session->GetWorld()); }

    // Answers the desktop simulation's advertisement boxes (the interstitial's notice, the video's
    // question) as a player would: a tap on OK, by path, once the box has popped in.
    void AnswerAdvertisementBoxes()
    {
        for (int box = 0; box < 4; ++box)
        {
            engine::SceneObject* open = engine::SceneObject::Find(AD_BOX);
            if (open == nullptr || !open->IsActiveInHierarchy())
                return;
            RunSeconds(0.5);
            for (const char* ok : {"/OkBtn", "/OkBtn1"})
            {
                engine::SceneObject* button = engine::SceneObject::Find(std::string(AD_BOX) + ok);
                if (button != nullptr && button->IsActiveInHierarchy())
                {
                    // The box is the SDK's, on the alert canvas: it must stay clear of the banner too.
                    ExpectUsable(std::string(AD_BOX) + ok);
                    EXPECT_TRUE(session->GetInput().Tap(std::string(AD_BOX) + ok));
                }
            }
            RunSeconds(0.4);
        }
    }

    // The element's rectangle in pixels.
    engine::UiRect::Area PixelArea(const engine::UiRect& rect) { return testing::UiPixels(session->GetWorld()).Area(rect); }

    // The banner picture's rectangle on screen, as drawn.
    engine::UiRect::Area BannerArea()
    {
        engine::SceneObject* banner = engine::SceneObject::Find(BANNER);
        if (banner == nullptr || !banner->IsActiveInHierarchy())
        {
            ADD_FAILURE() << "no banner is shown";
            return {glm::vec2(0.0f), glm::vec2(0.0f)};
        }
        return PixelArea(*banner->GetComponent<engine::UiRect>());
    }

    // Pixels per local unit of an element along x.
    float PixelScale(const engine::UiRect& rect) { return testing::UiPixels(session->GetWorld()).Scale(rect); }

    // Paths of the active, interactable buttons under `root`, in hierarchy order.
    std::vector<std::string> Buttons(const std::string& root)
    {
        std::vector<std::string> paths;
        engine::SceneObject* page = engine::SceneObject::Find(root);
        if (page == nullptr)
        {
            ADD_FAILURE() << root << " is missing";
            return paths;
        }
        for (engine::Button* button : page->GetComponentsInChildren<engine::Button>())
        {
            if (button->GetSceneObject().IsActiveInHierarchy() && button->IsInteractable())
            {
                paths.push_back(button->GetSceneObject().GetPath());
            }
        }
        return paths;
    }

    // Whole on screen, big enough to hit, captions legible.
    void ExpectUsable(const std::string& path)
    {
        engine::SceneObject* object = engine::SceneObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        const glm::vec2 screen(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
        const engine::UiRect::Area area = PixelArea(*object->GetComponent<engine::UiRect>());
        const float edge = CLEARANCE_PIXELS - 0.5f;
        EXPECT_TRUE(area.min.x >= edge && area.min.y >= edge && area.max.x <= screen.x - edge &&
                    area.max.y <= screen.y - edge)
            << path << " is not whole on screen " << CLEARANCE_PIXELS << " px inside its edges: (" << area.min.x
            << ", " << area.min.y << ") .. (" << area.max.x << ", " << area.max.y << ")";
        // The banner lets taps through to the game, so a button under it would still "react".
        const engine::UiRect::Area banner = BannerArea();
        const engine::UiRect::Area around{banner.min - glm::vec2(CLEARANCE_PIXELS - 0.5f),
                                          banner.max + glm::vec2(CLEARANCE_PIXELS - 0.5f)};
        EXPECT_FALSE(Overlap(area, around))
            << path << " comes within " << CLEARANCE_PIXELS << " px of the banner (" << banner.min.x << ", "
            << banner.min.y << ") .. (" << banner.max.x << ", " << banner.max.y << "): it spans (" << area.min.x
            << ", " << area.min.y << ") .. (" << area.max.x << ", " << area.max.y << ")";
        testing::UiPixels(session->GetWorld()).ExpectLegible(path, MIN_TAP_PIXELS, MIN_FONT_PIXELS);
    }

    // Every caption shown under the object is at least MIN_FONT_PIXELS high.
    void ExpectLegible(engine::SceneObject& object)
    {
        testing::UiPixels(session->GetWorld()).ExpectLegible(object.GetPath(), 0.0f, MIN_FONT_PIXELS);
    }

    // Checks the button, taps it by path and expects its click to have arrived.
    void TapAndExpectReaction(const std::string& path)
    {
        SCOPED_TRACE(path);
        ExpectUsable(path);
        engine::SceneObject* object = engine::SceneObject::Find(path);
        ASSERT_NE(object, nullptr);
        engine::Button* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        // A rewarded video asked for by the tap before shows the loading overlay until it answers; a
        // player waits for it to go, as this does.
        for (int frame = 0; frame < 600 && KorvelFramework::AlertManager::Existing() &&
                            KorvelFramework::AlertManager::Existing()->IsLoadingShown();
             ++frame)
            RunFrames(1);
        int clicks = 0;
        engine::Subscription counting(button->onClick, [&clicks] { ++clicks; });
        EXPECT_TRUE(session->GetInput().Tap(path)) << path << " cannot be tapped at its centre";
        RunFrames(2);
        EXPECT_EQ(clicks, 1) << path << " did not react to a tap";
        AnswerAdvertisementBoxes();
        // A video button covers the screen with the SDK's loading overlay until the video answers.
        EXPECT_TRUE(RunUntil(
            [] {
                const KorvelFramework::AlertManager* alerts = KorvelFramework::AlertManager::Existing();
                return alerts == nullptr || !alerts->IsLoadingShown();
            },
            6.0))
            << path << " left the loading overlay up";
        tapped.push_back(path);
        // A video asked for covers the screen with the loading overlay until it answers.
        EXPECT_TRUE(RunUntil(
            [] {
                const engine::SceneObject* overlay = engine::SceneObject::Find(LOADING_OVERLAY);
                return overlay == nullptr || !overlay->IsActiveInHierarchy();
            },
            10.0));
    }

    // Taps every button under `root`, those in `last` after the others (they close the page); those in
    // `later` are checked but tapped by the caller at another time.
    void TapAll(const std::string& root, const std::vector<std::string>& last, const std::vector<std::string>& later = {})
    {
        std::vector<std::string> paths = Buttons(root);
        for (const std::string& name : later)
        {
            const auto it = std::find(paths.begin(), paths.end(), root + "/" + name);
            if (it != paths.end())
            {
                ExpectUsable(*it);
                paths.erase(it);
            }
        }
        EXPECT_FALSE(paths.empty()) << root << " shows no button";
        if (engine::SceneObject* page = engine::SceneObject::Find(root))
            ExpectLegible(*page);
        std::vector<std::string> closing;
        for (const std::string& path : paths)
        {
            const bool isLast = std::any_of(last.begin(), last.end(), [&](const std::string& name) {
                return path == root + "/" + name;
            });
            if (isLast)
                closing.push_back(path);
            else
            {
                // A tap may redraw the page (the store's grid); a button that went away is not there to tap.
                engine::SceneObject* object = engine::SceneObject::Find(path);
                if (object != nullptr && object->IsActiveInHierarchy())
                    TapAndExpectReaction(path);
                RunSeconds(0.3);
            }
        }
        for (const std::string& name : last)
        {
            if (std::find(closing.begin(), closing.end(), root + "/" + name) != closing.end())
                TapAndExpectReaction(root + "/" + name);
        }
    }

    bool Tapped(const std::string& path) const
    {
        return std::find(tapped.begin(), tapped.end(), path) != tapped.end();
    }

    void WaitForReviveOffer()
    {
        ASSERT_TRUE(RunUntil(
            [] {
                return LevelController::State() == LevelState::ReviveOffer && LevelController::uiGame != nullptr &&
                       LevelController::uiGame->GetRevivePanel() != nullptr &&
                       LevelController::uiGame->GetRevivePanel()->IsShown();
            },
            60.0));
        RunSeconds(1.0); // slid in
    }

    static bool Overlap(const engine::UiRect::Area& a, const engine::UiRect::Area& b)
    {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }

    // The badge shows the configured age's picture and covers none of the menu's controls or its hint.
    void ExpectAgeBadgeClearOfTheMenu()
    {
        engine::SceneObject* badge = engine::SceneObject::Find(AGE_BADGE);
        ASSERT_NE(badge, nullptr) << "the main menu has no age badge";
        const int age = KorvelSDK::KV::SDK()->GetAge();
        ASSERT_GT(age, 0);
        engine::SceneObject* picture = engine::SceneObject::Find(std::string(AGE_BADGE) + "/AgeImage");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->IsActiveInHierarchy());
        const auto shown = picture->GetComponent<engine::UiImage>()->GetSprite();
        const auto expected = KorvelFramework::LanguageManager::Instance().GetSprite("age" + std::to_string(age), true);
        ASSERT_TRUE(shown && expected);
        EXPECT_EQ(shown->GetTexture(), expected->GetTexture()) << "the badge does not show age" << age;
        const engine::UiRect::Area area = PixelArea(*badge->GetComponent<engine::UiRect>());
        std::vector<std::string> others = Buttons("Canvas/MainMenu");
        others.push_back("Canvas/MainMenu/PlayHint");
        for (const engine::Transform* bar : engine::SceneObject::Find("Canvas/Persistent")->GetTransform().GetChildren())
            if (bar->GetSceneObject().IsActiveInHierarchy())
                others.push_back(bar->GetSceneObject().GetPath());
        for (const std::string& other : others)
        {
            if (other == AGE_BADGE)
                continue;
            const engine::UiRect::Area with = PixelArea(*engine::SceneObject::Find(other)->GetComponent<engine::UiRect>());
            EXPECT_FALSE(Overlap(area, with)) << "the age badge covers " << other;
        }
    }

    // The notice's text area lies whole on screen and its text can be read.
    void ExpectNoticeLegible()
    {
        engine::SceneObject* view = engine::SceneObject::Find(std::string(AGE_NOTICE) + "/ScrollView");
        ASSERT_NE(view, nullptr);
        const glm::vec2 screen(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
        const engine::UiRect::Area area = PixelArea(*view->GetComponent<engine::UiRect>());
        EXPECT_TRUE(area.min.x >= -0.5f && area.min.y >= -0.5f && area.max.x <= screen.x + 0.5f &&
                    area.max.y <= screen.y + 0.5f)
            << "the age notice's text area is not whole on screen";
        engine::Label* text = engine::SceneObject::Find(std::string(AGE_NOTICE) + "/ScrollView/Content/ContentText")
                                  ->GetComponent<engine::Label>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->GetText().empty());
        EXPECT_EQ(text->GetText().find("##AGE##"), std::string::npos);
        EXPECT_NE(text->GetText().find(std::to_string(KorvelSDK::KV::SDK()->GetAge())), std::string::npos);
        EXPECT_GE(text->fontSize * PixelScale(*text->GetSceneObject().GetComponent<engine::UiRect>()), MIN_FONT_PIXELS);
    }

    std::vector<std::string> tapped;
};

TEST_P(ScreenShapesTest, EveryButtonOfEveryPageIsWholeLegibleAndReactsToATap)
{
    ExpectAgeBadgeClearOfTheMenu();
    // The scene keeps its place among the controls: the camera frames it above the banner too.
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->bottomInset, KorvelSDK::KVSDKManager::Instance().GetBannerHeight());
    // The main menu and the persistent bar, the store last (it covers the menu).
    TapAll("Canvas/MainMenu", {"StoreButton"}, {"SettingsButton", AGE_BADGE_NAME});
    ASSERT_TRUE(Tapped("Canvas/MainMenu/StoreButton"));
    RunSeconds(1.0);
    TapAll("Canvas/Store", {"Panel/CloseButton"});
    ASSERT_TRUE(Tapped("Canvas/Store/Panel/CloseButton"));
    RunSeconds(1.2);
    // The settings panel: its switches flip sound, vibration and the language, so the rest of the run
    // is checked in Chinese.
    TapAndExpectReaction("Canvas/MainMenu/SettingsButton");
    TapAll("Canvas/Settings/Overlay", {"Panel/CloseButton"});
    ASSERT_TRUE(Tapped("Canvas/Settings/Overlay/Panel/CloseButton"));
    RunSeconds(0.3);
    // The age badge and its notice, now in Chinese.
    TapAndExpectReaction(AGE_BADGE);
    RunSeconds(0.6);
    ASSERT_NE(engine::SceneObject::Find(AGE_NOTICE), nullptr) << "the badge opened no notice";
    ExpectNoticeLegible();
    TapAndExpectReaction(std::string(AGE_NOTICE) + "/CloseBtn");
    RunSeconds(0.6);
    EXPECT_EQ(engine::SceneObject::Find(AGE_NOTICE), nullptr) << "the age notice stayed open";

    // First attempt: the revive is taken, the level is lost, and the reward is claimed.
    StartPlaying();
    WaitForReviveOffer();
    ExpectUsable("Canvas/Game/RevivePanel/Panel/SkipButton");
    TapAndExpectReaction("Canvas/Game/RevivePanel/Panel/ReviveButton");
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Complete; }, 30.0));
    RunSeconds(1.0);
    TapAll("Canvas/LevelComplete", {"ClaimButton"}, {"HomeButton"});
    ASSERT_TRUE(Tapped("Canvas/LevelComplete/ClaimButton"));
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Menu; }, 5.0));
    RunSeconds(1.0);

    // Second attempt: three props swallowed, the revive skipped, the finish held, home.
    StartPlaying();
    for (std::size_t i = 0; i < 3; ++i)
        Swallow(i);
    RunSeconds(0.5);
    // What play shows without buttons: the level, its progress, the time and the money.
    for (const char* shown : {"Canvas/Game", "Canvas/Persistent"})
    {
        SCOPED_TRACE(shown);
        ExpectLegible(*engine::SceneObject::Find(shown));
    }
    WaitForReviveOffer();
    TapAndExpectReaction("Canvas/Game/RevivePanel/Panel/SkipButton");
    ASSERT_TRUE(RunUntil([] { return gamekit::UIController::IsPageDisplayed<UIFinish>(); }, 8.0));
    RunSeconds(0.5);
    AnswerAdvertisementBoxes();
    ExpectLegible(*engine::SceneObject::Find(UIFinish::PATH));
    ASSERT_TRUE(session->GetInput().Press(UIFinish::PATH)) << "the finish page cannot be held";
    RunSeconds(0.5);
    EXPECT_GT(gamekit::UIController::GetPage<UIFinish>()->Progress(), 0.0f) << "holding the finish serves nothing";
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Complete; }, 8.0));
    session->GetInput().Unpress();
    RunSeconds(1.0);
    TapAndExpectReaction("Canvas/LevelComplete/HomeButton");
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Menu; }, 5.0));

    // The game-over card, which the flow does not show by itself.
    gamekit::UIController::ShowPage<UIGameOver>();
    RunSeconds(3.0);
    TapAll(UIGameOver::PATH, {});
}

// The camera frames the hole 60 % of the way down the band between the panels at the top and the banner at
// every hole-size stage: the ground the hole heads for (its front rim and a second of its top speed
// beyond) shows in that band, not under the panels, and each growth step widens the hole on screen by
// 15-20 %, so growing is seen.
TEST_P(ScreenShapesTest, TheHoleAndTheGroundAheadShowBetweenThePanelsAndTheBanner)
{
    StartPlaying();
    RunSeconds(1.0);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    engine::SceneObject* hud = engine::SceneObject::Find("Canvas/Game/HudBacking");
    ASSERT_NE(hud, nullptr);
    const float height = static_cast<float>(GetParam().height);
    const float top = PixelArea(*hud->GetComponent<engine::UiRect>()).max.y;
    const float bottom = height - KorvelSDK::KVSDKManager::Instance().GetBannerHeight();
    const UpgradesDatabase upgrades = test::ShippedUpgrades();
    float previousWidth = 0.0f;
    for (const HoleSizeUpgradeStage& stage : upgrades.holeSize.stages)
    {
        SCOPED_TRACE("radius " + std::to_string(stage.holeRadius));
        PlayerBehavior::SetRadius(stage.holeRadius);
        gamekit::CameraController::SetOffsetMultiplier(stage.cameraOffsetMultiplier);
        RunFrames(2);
        const glm::vec3 hole = PlayerBehavior::Position();
        const float r = stage.holeRadius;
        const glm::vec3 centre = camera->WorldToScreenPoint(hole);
        EXPECT_NEAR((centre.y - top) / (bottom - top), 0.6f, 0.03f) << "the hole is not framed about 60 % down";
        const glm::vec3 ahead = camera->WorldToScreenPoint(hole + glm::vec3(0.0f, 0.0f, r + stage.maxSpeed));
        EXPECT_GE(ahead.y, top) << "the ground ahead lies under the panels";
        const glm::vec3 behind = camera->WorldToScreenPoint(hole - glm::vec3(0.0f, 0.0f, r));
        EXPECT_LE(behind.y, bottom) << "the hole's near rim lies under the banner";
        const float width = camera->WorldToScreenPoint(hole + glm::vec3(r, 0.0f, 0.0f)).x -
                            camera->WorldToScreenPoint(hole - glm::vec3(r, 0.0f, 0.0f)).x;
        if (previousWidth > 0.0f)
        {
            EXPECT_GE(width / previousWidth, 1.15f);
            EXPECT_LE(width / previousWidth, 1.20f);
        }
        previousWidth = width;
    }
}

INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, ScreenShapesTest,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 2400}, Shape{1536, 2048}, Shape{1280, 720},
                                           Shape{2400, 1080}, Shape{720, 1280, true}, Shape{1080, 2400, true},
                                           Shape{1536, 2048, true}, Shape{1280, 720, true}, Shape{2400, 1080, true}),
                         Name);

} // namespace
} // namespace game
