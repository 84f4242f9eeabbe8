/*
 * Exercises page registration, showing and hiding in UIController, using pages whose animations
 * are plain 0.3 s delays. A page reports the end of its entrance or exit back to the controller,
 * which then raises PageOpened or switches the page off and runs the caller's continuation. The
 * pages and the PageOpened subscription write to one shared journal, so tests can compare what
 * happened and in which order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/ui/UIController.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

// Global, so it outlives a test; SetUp clears it before the pages are made.
std::vector<std::string> gJournal;

// A page whose entrance and exit take 0.3 s, as most of the game's pages do.
class SlidingPage : public UIPage
{
public:
    void Initialise() override { gJournal.push_back(GetSceneObject().GetName() + " initialised"); }
    void PlayShowAnimation() override
    {
        // The controller relies on this report: a page that never made it would not be announced
        // as opened.
        Tween::DelayedCall(0.3f, [this] { UIController::OnPageOpened(this); });
    }
    void PlayHideAnimation() override
    {
        Tween::DelayedCall(0.3f, [this] { UIController::OnPageClosed(this); });
    }
};
// Adds nothing but a type of its own, which is the key ShowPage, HidePage and GetPage look a page
// up by.
class MainMenuPage : public SlidingPage
{
};
class GamePage : public SlidingPage
{
};

class UIControllerTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        GamekitFixture::SetUp();
        gJournal.clear();
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        controller = canvas->AddComponent<UIController>();
        // Both pages are in place under the canvas before Init and InitPages run, and are expected
        // back in this order in the journal.
        menu = engine::SceneObject::Create("Main Menu", canvas)->AddComponent<MainMenuPage>();
        game = engine::SceneObject::Create("Game", canvas)->AddComponent<GamePage>();
        controller->Init();
        controller->InitPages();
        opened = engine::Subscription(UIController::PageOpened(), [](UIPage* page)
                                      { gJournal.push_back(page->GetSceneObject().GetName() + " opened"); });
    }
    UIController* controller = nullptr;
    MainMenuPage* menu = nullptr;
    GamePage* game = nullptr;
    engine::Subscription opened;
};

TEST_F(UIControllerTest, PagesStartHiddenAndAreFoundByType)
{
    EXPECT_EQ(UIController::GetPage<MainMenuPage>(), menu);
    EXPECT_EQ(UIController::GetPage<GamePage>(), game);
    EXPECT_EQ(UIController::Pages().size(), 2u);
    EXPECT_FALSE(menu->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(UIController::IsPageDisplayed<MainMenuPage>());
    EXPECT_EQ(gJournal, (std::vector<std::string>{"Main Menu initialised", "Game initialised"}));
}

TEST_F(UIControllerTest, HidingRunsTheContinuationOnceThePageHasClosed)
{
    UIController::ShowPage<MainMenuPage>();
    EXPECT_TRUE(menu->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(menu->IsPageDisplayed());
    RunSeconds(0.3);
    // Drops the two "initialised" entries and "Main Menu opened", leaving the journal to the game
    // page.
    gJournal.clear();

    // The first touch of a level: the menu leaves, then the game page comes.
    UIController::HidePage<MainMenuPage>([] { UIController::ShowPage<GamePage>(); });
    EXPECT_FALSE(menu->IsPageDisplayed());
    EXPECT_TRUE(menu->GetSceneObject().IsActiveSelf()); // still playing its exit
    // 0.2 s into a 0.3 s exit, so the continuation must not have run yet.
    RunSeconds(0.2);
    EXPECT_FALSE(game->IsPageDisplayed());
    // Completes the exit: the menu is switched off and the continuation shows the game page, whose
    // own 0.3 s entrance starts here.
    RunSeconds(0.1);
    EXPECT_FALSE(menu->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(game->IsPageDisplayed());
    RunSeconds(0.3);
    EXPECT_EQ(gJournal, std::vector<std::string>{"Game opened"});
}

TEST_F(UIControllerTest, HidingAHiddenPageContinuesAtOnce)
{
    int continued = 0;
    UIController::HidePage<GamePage>([&] { ++continued; });
    EXPECT_EQ(continued, 1);
}

TEST_F(UIControllerTest, APageShownAgainDuringItsExitStaysUp)
{
    UIController::ShowPage<MainMenuPage>();
    RunSeconds(0.3);
    int continued = 0;
    UIController::HidePage<MainMenuPage>([&] { ++continued; });
    RunSeconds(0.1);
    // The exit is 0.1 s old, and its delayed OnPageClosed still arrives 0.2 s from now. That late
    // report must not switch off the page that has been shown again.
    UIController::ShowPage<MainMenuPage>();
    RunSeconds(0.3);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(menu->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(menu->IsPageDisplayed());
}

} // namespace
} // namespace gamekit
