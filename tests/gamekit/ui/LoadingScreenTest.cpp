/*
 * Checks that a loading screen leaves only once its minimum time is over and the game has called
 * MarkAsReadyToHide, whichever comes first. Each test puts a CanvasGroup and the LoadingScreen on
 * one object, then lets time pass with RunSeconds. Readiness and visibility go through static
 * calls, while the fade is read from the group's alpha.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "gamekit/ui/LoadingScreen.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class LoadingScreenTest : public testing::GamekitFixture
{
};

TEST_F(LoadingScreenTest, HidesAfterTheGameIsReadyAndItsMinimumTime)
{
    engine::SceneObject* object = engine::SceneObject::Create("Loading");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* screen = object->AddComponent<LoadingScreen>();
    screen->minimumDuration = 0.5f;
    screen->fadeDuration = 0.2f;
    int hidden = 0;
    engine::Subscription watch(LoadingScreen::OnHidden(), [&] { ++hidden; });

    LoadingScreen::MarkAsReadyToHide(); // ready at once: the minimum time still holds it
    RunSeconds(0.4);
    EXPECT_TRUE(LoadingScreen::IsShown());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // Now at 0.6 s: the 0.5 s minimum is over and the 0.2 s fade is about half done.
    RunSeconds(0.2);
    EXPECT_LT(group->alpha, 1.0f);
    RunSeconds(0.3);
    EXPECT_FALSE(LoadingScreen::IsShown());
    EXPECT_FALSE(object->IsActiveSelf());
    EXPECT_EQ(hidden, 1);
}

TEST_F(LoadingScreenTest, StaysUntilTheGameIsReady)
{
    engine::SceneObject* object = engine::SceneObject::Create("Loading");
    object->AddComponent<engine::CanvasGroup>();
    object->AddComponent<LoadingScreen>()->minimumDuration = 0.1f;
    // Twenty times the minimum: time alone must not hide the screen.
    RunSeconds(2.0);
    EXPECT_TRUE(LoadingScreen::IsShown());
    LoadingScreen::MarkAsReadyToHide();
    RunSeconds(1.0);
    EXPECT_FALSE(LoadingScreen::IsShown());
}

} // namespace
} // namespace gamekit
