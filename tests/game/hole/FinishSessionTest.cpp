/*
 * Plays a whole game session from an attempt at a level to its reward, once steered step by step
 * by the test and once by a timed input script. Both tests end the attempt, wait for the finish to
 * spawn, hold the finish page until the collected props are delivered, and then look for
 * level_complete in the session's records. Nothing is delivered without the press, so the order of
 * attempt, finish, hold and reward matters.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/records/LevelContext.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/hole/CustomerBehavior.h"
#include "game/hole/FinishBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/hole/UIFinish.h"
#include "game/meta/UILevelCompleteBase.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

class FinishSessionTest : public testing::SessionFixture
{
protected:
    // Looks the finish up through its page on each call and gives null while there is no page or
    // no finish, so it can serve as a polling condition.
    static FinishBehavior* RunningFinish()
    {
        UIFinish* page = gamekit::UIController::GetPage<UIFinish>();
        return page != nullptr ? page->GetFinish() : nullptr;
    }
};

TEST_F(FinishSessionTest, AScriptedPressHoldsTheFinishOfTheGameAndTheRewardFollows)
{
    StartSession();
    // The loading screen covers the joystick until it has faded.
    ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    // A push of zero touches the joystick without steering the hole; the frame in between lets the
    // press be seen before the release.
    session->GetInput().HoldJoystick(glm::vec2(0.0f));
    RunFrames(1);
    session->GetInput().ReleaseJoystick();
    RunFrames(1);
    // An attempt that swallowed two props and was given up: lost, on to the finish.
    for (int i = 0; i < 2; ++i)
    {
        PropBehavior* prop = LevelController::LevelBehavior->prop[static_cast<std::size_t>(i)];
        LevelController::LevelBehavior->OnPropEaten(*prop);
        // Hidden by hand, because calling the level's handler directly skips the prop's own
        // swallow, which would hide it after a delay.
        prop->GetSceneObject().SetActive(false);
    }
    LevelController::ReviveFailed();
    ASSERT_EQ(LevelController::State(), LevelState::Lost);
    ASSERT_TRUE(RunUntil([] { return RunningFinish() != nullptr; }, 5.0));
    FinishBehavior* finish = RunningFinish();
    EXPECT_EQ(finish->collectedProp.size(), 2u);
    // The finish measures against all props of the level, not just the two collected.
    EXPECT_EQ(finish->maxCount, static_cast<int32_t>(LevelController::LevelBehavior->prop.size()));
    EXPECT_EQ(finish->customers.size(), LevelController::LevelData->finishTemplate.customers.size());
    EXPECT_EQ(finish->GetTransform().GetPosition(), LevelContext::Get().SpawnPosition());

    // Nothing drops until the page is held.
    RunSeconds(0.5);
    EXPECT_EQ(finish->index, 0);
    ASSERT_TRUE(session->GetInput().Press(UIFinish::PATH));
    RunSeconds(0.3);
    // The index counts delivered props: 0.3 s of holding is enough for both.
    EXPECT_EQ(finish->index, 2);
    EXPECT_GT(gamekit::UIController::GetPage<UIFinish>()->Progress(), 0.0f);
    session->GetInput().Unpress();
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Complete; }, 2.0));
    EXPECT_EQ(Count("level_complete"), 1u);
    EXPECT_FALSE(gamekit::UIController::IsPageDisplayed<UIFinish>());
    EXPECT_TRUE(gamekit::UIController::IsPageDisplayed<UILevelCompleteBase>());
}

TEST_F(FinishSessionTest, ATimedScriptPlaysAnAttemptToItsRewardByHoldingTheFinish)
{
    // Forward for five seconds, refuse the revive, hold the finish for three seconds.
    const std::string script = saveDir + "/attempt.jsonl";
    {
        // The stream lives in its own block so that the file is closed and complete before the
        // session reads it.
        std::ofstream out(script);
        out << "{\"t\": 1.5, \"joystick\": [0.0, 1.0]}\n"
            << "{\"t\": 7.0, \"release\": true}\n"
            << "{\"t\": 33.0, \"tap\": \"Canvas/Game/RevivePanel/Panel/SkipButton\"}\n"
            << "{\"t\": 37.0, \"press\": \"Canvas/Finish\"}\n"
            << "{\"t\": 40.0, \"unpress\": true}\n";
    }
    StartSession(false, script);
    // Stops 0.1 s before the press at 37.0; the next 3.0 s end at 39.9, just before the release at
    // 40.0, and the last 1.2 s run past it.
    RunSeconds(36.9);
    ASSERT_EQ(Count("finish_spawned"), 1u);
    const auto spawned = session->GetEventLog()->EntriesOf("finish_spawned");
    ASSERT_GT(spawned[0]["collected"].get<int>(), 0) << "the hole swallowed nothing on its way forward";
    EXPECT_EQ(Count("level_complete"), 0u); // nothing is delivered before the press
    RunSeconds(3.0);
    // How many props the hole swallows depends on the level, so the expected count comes from the
    // logged event.
    EXPECT_EQ(RunningFinish()->index, spawned[0]["collected"].get<int>());
    RunSeconds(1.2);
    ASSERT_EQ(Count("level_complete"), 1u);
    EXPECT_EQ(session->GetEventLog()->EntriesOf("level_complete")[0]["currency"], "Money");
}

} // namespace
} // namespace game
