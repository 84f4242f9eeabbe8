#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/ui/UIController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/hole/CustomerBehavior.h"
#include "game/hole/FinishBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/UIFinish.h"
#include "game/meta/UILevelComplete.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

class FinishSessionTest : public testing::SessionFixture
{
protected:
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
    session->GetInput().HoldJoystick(glm::vec2(0.0f));
    RunFrames(1);
    session->GetInput().ReleaseJoystick();
    RunFrames(1);
    // An attempt that swallowed two props and was given up: lost, on to the finish.
    for (int i = 0; i < 2; ++i)
    {
        PropBehavior* prop = LevelController::LevelBehavior->prop[static_cast<std::size_t>(i)];
        LevelController::LevelBehavior->OnPropEaten(*prop);
        prop->GetSceneObject().SetActive(false);
    }
    LevelController::ReviveFailed();
    ASSERT_EQ(LevelController::State(), LevelState::Lost);
    ASSERT_TRUE(RunUntil([] { return RunningFinish() != nullptr; }, 5.0));
    FinishBehavior* finish = RunningFinish();
    EXPECT_EQ(finish->collectedProp.size(), 2u);
    EXPECT_EQ(finish->maxCount, static_cast<int32_t>(LevelController::LevelBehavior->prop.size()));
    EXPECT_EQ(finish->customers.size(), LevelController::LevelData->finishTemplate.customers.size());
    EXPECT_EQ(finish->GetTransform().GetPosition(), LevelBehavior::PlayerSpawnPosition);

    // Nothing drops until the page is held.
    RunSeconds(0.5);
    EXPECT_EQ(finish->index, 0);
    ASSERT_TRUE(session->GetInput().Press(UIFinish::PATH));
    RunSeconds(0.3);
    EXPECT_EQ(finish->index, 2);
    EXPECT_GT(gamekit::UIController::GetPage<UIFinish>()->Progress(), 0.0f);
    session->GetInput().Unpress();
    ASSERT_TRUE(RunUntil([] { return LevelController::State() == LevelState::Complete; }, 2.0));
    EXPECT_EQ(Count("level_complete"), 1u);
    EXPECT_FALSE(gamekit::UIController::IsPageDisplayed<UIFinish>());
    EXPECT_TRUE(gamekit::UIController::IsPageDisplayed<UILevelComplete>());
}

} // namespace
} // namespace game
