/*
 * Runs the game-over page alone on a bare canvas, without a session, and checks its timing and its
 * two announcements. SetUp builds the shipped template, initialises the UI controller around it
 * and counts how often this page is reported closed. The tests show and hide the page through the
 * controller and step time in small waits on either side of each delay. The button handlers are
 * called directly.
 */
#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/GameComponents.h"
#include "game/meta/UIGameOver.h"
#include "tests/game/GameFixture.h"

namespace game
{
namespace
{

class UIGameOverTest : public testing::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Registration comes before the template is instantiated, so that the game's components on
        // it can be created.
        RegisterGameComponents();
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* ui = canvas->AddComponent<gamekit::UIController>();
        page = engine::Resources::LoadTemplate("Templates/UI/GameOver")->Instantiate(canvas)->GetComponent<UIGameOver>();
        ASSERT_NE(page, nullptr);
        // The page already hangs below the canvas when the controller and its pages are
        // initialised.
        ui->Init();
        ui->InitPages();
        closed = engine::Subscription(gamekit::UIController::PageClosed(), [this](gamekit::UIPage* which) {
            // Other pages closing are not counted.
            closes += which == page ? 1 : 0;
        });
    }

    bool Shown(const char* part) const
    {
        // A part that cannot be found counts as not shown.
        engine::Transform* found = page->GetTransform().Find(part);
        return found != nullptr && found->GetSceneObject().IsActiveSelf();
    }

    UIGameOver* page = nullptr;
    engine::Subscription closed;
    int closes = 0;
};

TEST_F(UIGameOverTest, TheCardPopsInAndTheNoThanksButtonComesLater)
{
    page->noThanksDelay = 1.0f;
    gamekit::UIController::ShowPage(page);
    RunFrames(1);
    EXPECT_FALSE(Shown("LevelFailed"));
    EXPECT_FALSE(Shown("NoThanksButton"));
    RunSeconds(0.3);
    EXPECT_TRUE(Shown("LevelFailed"));
    EXPECT_TRUE(Shown("ContinueButton"));
    EXPECT_TRUE(page->IsPulsing());
    RunSeconds(0.8);
    // About 1.1 s have passed since ShowPage and the button is still hidden with a delay of 1.0 s,
    // so the delay does not start with the call itself. At about 1.4 s the button is there.
    EXPECT_FALSE(Shown("NoThanksButton"));
    RunSeconds(0.3);
    EXPECT_TRUE(Shown("NoThanksButton"));
    EXPECT_TRUE(Shown("NoThanksText"));

    // Shown again, the no-thanks button hides until its delay has passed once more.
    gamekit::UIController::HidePage(page);
    // Longer than the page's 0.3 s hiding delay, so the page has closed before it is shown again.
    RunSeconds(0.5);
    gamekit::UIController::ShowPage(page);
    RunFrames(1);
    EXPECT_FALSE(Shown("NoThanksButton"));
}

TEST_F(UIGameOverTest, HidingBeforeThePopInStillStopsThePulseAndClosesAfterAFewTenths)
{
    gamekit::UIController::ShowPage(page);
    RunSeconds(0.1);
    gamekit::UIController::HidePage(page);
    EXPECT_FLOAT_EQ(page->HiddenPageDelay, 0.3f);
    // The two waits bracket the 0.3 s delay: no close after 0.25 s, exactly one after 0.35 s.
    RunSeconds(0.25);
    EXPECT_EQ(closes, 0);
    RunSeconds(0.1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(page->IsPulsing());
    EXPECT_FALSE(page->GetSceneObject().IsActiveSelf());
}

TEST_F(UIGameOverTest, TheButtonsAnnounceWhatThePlayerChose)
{
    int continued = 0;
    int declined = 0;
    engine::Subscription a(page->continued, [&] { ++continued; });
    engine::Subscription b(page->declined, [&] { ++declined; });
    // The page need not be shown for its handlers to announce, and a repeated press is announced
    // again: two declines give two events.
    page->ContinueButton();
    page->NoThanksButton();
    page->NoThanksButton();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(declined, 2);
}

} // namespace
} // namespace game
