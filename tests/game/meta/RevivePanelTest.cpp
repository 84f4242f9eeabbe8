/*
 * Checks that a revive offer is settled once, whatever is pressed and however the video ends.
 * OfferRevive starts a session, installs an SDK with the chosen video outcome, lets the level run
 * into the offer and stores the panel and its path. The tests then press buttons, let time pass
 * and count the logged "sdk", "revived" and "lost" events. Time matters here: the waits are chosen
 * around the video's answer and the panel's time-out.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/ui/LoadingScreen.h"
#include "sdk/core/KV.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/meta/RevivePanel.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
using Outcome = KorvelSDK::KVDesktopSimulation::RewardOutcome;

class RevivePanelTest : public testing::SessionFixture
{
protected:

    // The game up to the revive offer of level 0, its panel slid in; the videos do as told.
    void OfferRevive(Outcome outcome)
    {
        StartSession();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
        // The SDK with the wanted outcome has to be in place before the panel can ask it for a
        // video.
        ASSERT_NE(UseQuietSdk(outcome), nullptr);
        session->GetInput().HoldJoystick(glm::vec2(0.0f));
        RunFrames(1);
        session->GetInput().ReleaseJoystick();
        // Nobody steers after the short touch, so the level simply runs until the offer appears.
        // The 60 s are a limit, not a fixed wait.
        ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::ReviveOffer; }, 60.0));
        panel = LevelController::uiGame->GetRevivePanel();
        ASSERT_NE(panel, nullptr);
        RunSeconds(0.4);
        path = panel->GetSceneObject().GetPath() + "/Panel/";
    }

    bool Tap(const std::string& button) { return engine::UiSystem::Of(session->GetWorld()).Tap(path + button); }

    RevivePanel* panel = nullptr;
    std::string path;
};

TEST_F(RevivePanelTest, ReviveThenSkipRevivesOnce)
{
    OfferRevive(Outcome::Success);
    ASSERT_TRUE(Tap("ReviveButton"));
    EXPECT_TRUE(panel->IsWaitingForVideo());
    // Taken after the first tap, so it already includes that tap's video request; further presses
    // must add nothing to it.
    const std::size_t requests = Count("sdk");
    // The panel is still sliding out: the other button, or the same one again, changes nothing.
    Tap("SkipButton");
    // The handlers are also called directly, past anything the UI does to refuse a tap, so the
    // panel itself has to ignore the second choice.
    panel->OnSkipClicked();
    panel->OnReviveClicked();
    EXPECT_EQ(Count("sdk"), requests);
    RunSeconds(0.7);
    EXPECT_EQ(LevelController::State(), LevelState::Playing);
    EXPECT_EQ(Count("revived"), 1u);
    EXPECT_EQ(Count("lost"), 0u);
}

TEST_F(RevivePanelTest, SkipThenReviveLosesOnceAndAsksForNoVideo)
{
    OfferRevive(Outcome::Success);
    const std::size_t requests = Count("sdk");
    ASSERT_TRUE(Tap("SkipButton"));
    panel->OnReviveClicked();
    panel->OnSkipClicked();
    RunSeconds(0.7);
    EXPECT_EQ(Count("sdk"), requests);
    EXPECT_EQ(Count("lost"), 1u);
    EXPECT_EQ(Count("revived"), 0u);
    EXPECT_FALSE(panel->IsWaitingForVideo());
}

TEST_F(RevivePanelTest, AFailedVideoLosesTheLevel)
{
    OfferRevive(Outcome::Failure);
    ASSERT_TRUE(Tap("ReviveButton"));
    RunSeconds(0.7);
    EXPECT_EQ(Count("lost"), 1u);
    EXPECT_EQ(Count("revived"), 0u);
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(RevivePanelTest, APlatformThatNeverAnswersLosesTheLevelAfterTheTimeOut)
{
    OfferRevive(Outcome::NoAnswer);
    panel->answerTimeout = 5.0f;
    ASSERT_TRUE(Tap("ReviveButton"));
    // The two waits bracket the 5 s time-out: at 4.8 s the offer still stands, at 5.2 s the level
    // is lost.
    RunSeconds(4.8);
    EXPECT_EQ(LevelController::State(), LevelState::ReviveOffer);
    RunSeconds(0.4);
    EXPECT_EQ(LevelController::State(), LevelState::Lost);
    EXPECT_FALSE(panel->IsWaitingForVideo());
}

TEST_F(RevivePanelTest, AnAnswerAfterTheTimeOutIsIgnored)
{
    // The simulated video answers (success) 0.5 s after it was asked for: after this time-out.
    OfferRevive(Outcome::Success);
    // The time-out falls at 0.2 s and the successful answer at 0.5 s, so the 1.0 s wait below
    // covers both, and the later one must not revive.
    panel->answerTimeout = 0.2f;
    ASSERT_TRUE(Tap("ReviveButton"));
    RunSeconds(1.0);
    EXPECT_EQ(Count("lost"), 1u);
    EXPECT_EQ(Count("revived"), 0u);
    EXPECT_FALSE(LevelController::isRevived);
}

TEST_F(RevivePanelTest, TheHeartPulsesWhileThePanelIsShown)
{
    OfferRevive(Outcome::Success);
    engine::SceneObject* heart = engine::SceneObject::Find(path + "Heart");
    ASSERT_NE(heart, nullptr);
    // Both start outside the expected range, so the first sampled frame replaces them.
    float smallest = 10.0f;
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        RunFrames(1);
        smallest = std::min(smallest, heart->GetTransform().GetLocalScale().x);
        largest = std::max(largest, heart->GetTransform().GetLocalScale().x);
    }
    EXPECT_NEAR(smallest, 1.0f, 0.05f);
    EXPECT_GT(largest, 1.1f);
}

} // namespace
} // namespace game
