/*
 * Checks the scale pop of UIScalableObject and the alpha fade of UIFadeAnimation at chosen moments
 * of their run. Showing switches the object on at once, while a timed hide switches it off only at
 * the end.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "gamekit/ui/UIFadeAnimation.h"
#include "gamekit/ui/UIScalableObject.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

class UIScalableObjectTest : public testing::GamekitFixture
{
};

TEST_F(UIScalableObjectTest, PopsInPastItsRestScaleAndOutToNothing)
{
    engine::SceneObject* card = engine::SceneObject::Create("Level Failed");
    UIScalableObject scalable(card);
    // With true as the last argument the hide is complete on return, without any time passing.
    scalable.Hide(1.1f, 0.5f, true);
    EXPECT_FALSE(card->IsActiveSelf());

    scalable.Show(1.1f, 0.6f);
    EXPECT_TRUE(card->IsActiveSelf());
    // The growth to 1.1 takes two thirds of the 0.6 s; the last 0.2 s settles back to 1.0.
    RunSeconds(0.4); // end of the growth
    EXPECT_NEAR(card->GetTransform().GetLocalScale().x, 1.1f, 1e-3f);
    RunSeconds(0.2);
    EXPECT_NEAR(card->GetTransform().GetLocalScale().x, 1.0f, 1e-3f);

    scalable.Hide(1.1f, 0.6f);
    RunSeconds(0.6);
    EXPECT_NEAR(card->GetTransform().GetLocalScale().x, 0.0f, 1e-3f);
    EXPECT_FALSE(card->IsActiveSelf());
}

TEST_F(UIScalableObjectTest, FadeHidesAndLetsTouchesThrough)
{
    engine::SceneObject* background = engine::SceneObject::Create("Background Fade");
    auto* group = background->AddComponent<engine::CanvasGroup>();
    UIFadeAnimation fade(group);
    fade.Hide(0.3f);
    // Touches pass from the start of the fade, before alpha has moved.
    EXPECT_FALSE(group->blocksRaycasts);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(background->IsActiveSelf());
    fade.Show(0.3f);
    EXPECT_TRUE(background->IsActiveSelf());
    // Half of 0.3 s, hence alpha 0.5.
    RunSeconds(0.15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
}

} // namespace
} // namespace gamekit
