/*
 * Builds small canvases and inspects the vertices, commands and clips that the UI system produces
 * for them, without drawing anything. Most tests change the scene, rebuild through FirstList and
 * look at the first layer's list; those about layers themselves call BuildDrawLists directly. Each
 * box contributes four vertices and six indices, which is what the expected counts rest on.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace engine::test
{
namespace
{
const glm::vec4 RED(1, 0, 0, 1);
const glm::vec4 BLUE(0, 0, 1, 1);

// Rebuilds on every call, so changes made since the last call show up. It needs at least one
// layer, since front() on an empty list is undefined. The result refers to the system's own list,
// not a copy.
const DrawList2D& FirstList(UiScene& scene)
{
    scene.system->BuildDrawLists();
    return scene.system->GetLayers().front()->list;
}

TEST(UiDrawList, BoxesLandAtTheirPixelsInSiblingOrder)
{
    UiScene scene;
    scene.Box("Red", nullptr, {0, 0}, {100, 100})->color = RED;
    UiImage* blue = scene.Box("Blue", nullptr, {200, 0}, {100, 100});
    blue->color = BLUE;
    const DrawList2D& list = FirstList(scene);
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].color, RED);
    EXPECT_EQ(list.vertices[0].position, glm::vec2(490, 910)); // top left of a centred 100 box on 1080 × 1920
    EXPECT_EQ(list.vertices[2].position, glm::vec2(590, 1010));
    EXPECT_EQ(list.vertices[4].color, BLUE);
    EXPECT_EQ(list.commands.size(), 1u); // same texture and clip: one run

    // Siblings are emitted in order, so moving blue to the front of the order puts its vertices at
    // index 0.
    blue->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(FirstList(scene).vertices[0].color, BLUE);
}

TEST(UiDrawList, LayersFollowRenderModeAndSortingOrder)
{
    UiScene scene;
    // The canvases are created in the order 5, 999, 99, so the expected ascending result cannot
    // come from creation order alone.
    scene.canvas->sortingOrder = 5;
    scene.Box("Page");
    SceneObject* alerts = scene.world.CreateObject("Alerts");
    alerts->AddComponent<Canvas>()->sortingOrder = 999;
    SceneObject* dialogs = scene.world.CreateObject("Dialogs");
    dialogs->AddComponent<Canvas>()->sortingOrder = 99;
    scene.system->BuildDrawLists();
    std::vector<std::string> order;
    for (const UiSystem::Layer* layer : scene.system->GetLayers())
        order.push_back(layer->canvas->GetSceneObject().GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Dialogs", "Alerts"}));
}

TEST(UiDrawList, GroupAlphaMultipliesDownTheTree)
{
    UiScene scene;
    UiRect* outer = scene.Element("Outer", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* outerGroup = outer->GetSceneObject().AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    UiRect* inner = scene.Element("Inner", &outer->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* innerGroup = inner->GetSceneObject().AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    UiImage* box = scene.Box("Box", &inner->GetSceneObject());
    box->color = glm::vec4(1, 1, 1, 0.8f);
    // Both groups apply: 0.8 × 0.5 × 0.5 = 0.2. Once the inner group ignores its parents, only its
    // own factor is left: 0.8 × 0.5 = 0.4.
    EXPECT_NEAR(FirstList(scene).vertices[0].color.a, 0.2f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(FirstList(scene).vertices[0].color.a, 0.4f, 1e-6f);
    outerGroup->alpha = 0.0f; // ignored below the inner group
    EXPECT_NEAR(FirstList(scene).vertices[0].color.a, 0.4f, 1e-6f);
    // At zero alpha the box is left out altogether instead of being emitted with transparent
    // vertices.
    innerGroup->alpha = 0.0f;
    EXPECT_TRUE(FirstList(scene).vertices.empty());
}

TEST(UiDrawList, MaskClipsItsChildrenAndDropsWhatLiesOutside)
{
    UiScene scene;
    UiRect* view = scene.Element("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    view->GetSceneObject().AddComponent<RectMask>();
    view->GetSceneObject().AddComponent<UiImage>()->color =
        RED; // the mask's own picture is not clipped by itself
    // A column of 50 rows, 100 apart: only those overlapping the 400-high view are kept.
    for (int i = 0; i < 50; ++i)
        scene.Box("Row" + std::to_string(i), &view->GetSceneObject(), {0, 150.0f - 100.0f * i}, {300, 90});
    const DrawList2D& list = FirstList(scene);
    // The clip change splits the run: the view's own picture is drawn unclipped, then the rows
    // share one command under the mask.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].clip, glm::vec4(0, 0, 1e9f, 1e9f));
    // Clips are x, y, width and height: a centred 400 square on 1080 × 1920 starts at 540 - 200 =
    // 340 and 960 - 200 = 760.
    EXPECT_EQ(list.commands[1].clip, glm::vec4(340, 760, 400, 400));
    // Measured from the view's centre, row 3 spans -195 to -105 and is kept; row 4 spans -295 to
    // -205, past the edge at -200, and is dropped.
    EXPECT_EQ(list.commands[1].indexCount, 4u * 6u); // rows 0 to 3
}

TEST(UiDrawList, SwitchedOffCanvasesAndInactiveObjectsDrawNothing)
{
    UiScene scene;
    UiImage* box = scene.Box("Box");
    EXPECT_FALSE(FirstList(scene).vertices.empty());
    box->GetSceneObject().SetActive(false);
    EXPECT_TRUE(FirstList(scene).vertices.empty());
    box->GetSceneObject().SetActive(true);
    // A disabled canvas loses its whole layer, while an inactive object only leaves its layer's
    // list empty. FirstList would have no front layer to return here.
    scene.canvas->SetEnabled(false);
    scene.system->BuildDrawLists();
    EXPECT_TRUE(scene.system->GetLayers().empty());
}

} // namespace
} // namespace engine::test
