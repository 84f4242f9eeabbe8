/*
 * Checks static helpers that read and set the size, opacity, draw order and colours of UI objects.
 * Creating a scene object takes no world argument, so each test declares a World before it creates
 * one.
 */
#include "framework/core/utility/UIUtil.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

using KorvelFramework::Utility::UIUtil;

TEST(UIUtilTest, SizeHelpersWorkOnTheSizeDelta)
{
    engine::World world;
    engine::SceneObject* ui = engine::SceneObject::Create("Panel");
    ui->AddComponent<engine::UiRect>();
    UIUtil::SetSize(*ui, {200.0f, 50.0f});
    EXPECT_FLOAT_EQ(UIUtil::GetWidth(*ui), 200.0f);
    EXPECT_FLOAT_EQ(UIUtil::GetHeight(*ui), 50.0f);
    UIUtil::SetWidth(*ui, 300.0f);
    EXPECT_EQ(ui->GetComponent<engine::UiRect>()->GetSizeDelta(), glm::vec2(300.0f, 50.0f));
    UIUtil::SetHeight(*ui, 80.0f);
    EXPECT_EQ(ui->GetComponent<engine::UiRect>()->GetSizeDelta(), glm::vec2(300.0f, 80.0f));
    // Centred pivot: the lower left corner sits half a size from it.
    EXPECT_EQ(UIUtil::GetSize(*ui), glm::vec4(-150.0f, -40.0f, 300.0f, 80.0f));
}

TEST(UIUtilTest, AlphaAndOrderAddTheirComponentOnce)
{
    engine::World world;
    engine::SceneObject* ui = engine::SceneObject::Create("Popup");
    engine::CanvasGroup* group = UIUtil::SetAlpha(*ui, 0.5f);
    // Getting the same pointer back means the second call changed the existing component and did
    // not add another.
    EXPECT_EQ(UIUtil::SetAlpha(*ui, 0.25f), group);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(ui->GetComponents<engine::CanvasGroup>().size(), 1u);

    engine::Canvas* canvas = UIUtil::SetOrder(*ui, 120);
    EXPECT_EQ(UIUtil::SetOrder(*ui, 130), canvas);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 130);
}

TEST(UIUtilTest, ColoursAndTouches)
{
    // Channels are given as 0 to 255 and divided by 255, so 51 becomes 0.2.
    EXPECT_EQ(UIUtil::NewColor(255, 0, 51, 255), glm::vec4(1.0f, 0.0f, 0.2f, 1.0f));
    engine::World world;
    EXPECT_TRUE(UIUtil::IsTouchNotOnUI()); // nothing selected in a world without controls
}
