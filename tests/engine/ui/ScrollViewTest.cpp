#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"

namespace engine::test
{
namespace
{
constexpr double FRAME = 1.0 / 60.0;

// A 500 × 1000 view over a list 3000 high, anchored to the view's top: it can scroll by 2000.
struct ScrollScene : UiScene
{
    ScrollScene()
    {
        view = Element("List", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 1000});
        view->GetSceneObject().AddComponent<UiImage>();
        view->GetSceneObject().AddComponent<RectMask>();
        scroll = view->GetSceneObject().AddComponent<ScrollView>();
        content = Element("Content", &view->GetSceneObject(), {0, 1}, {1, 1}, {0, 0}, {0, 3000});
        content->SetPivot({0.5f, 1.0f});
        scroll->SetContent(content);
        Frame();
    }

    float Y() const { return content->GetAnchoredPosition().y; }

    // A finger moving on the list by pixels per frame over some frames (y down), then lifted.
    void Fling(float pixelsPerFrame, int frames)
    {
        glm::vec2 at(540, 960);
        system->PointerDown(0, at);
        for (int i = 0; i < frames; ++i)
        {
            at.y += pixelsPerFrame;
            system->PointerMove(0, at);
            Frame(FRAME);
        }
        system->PointerUp(0, at);
    }

    void Run(double seconds)
    {
        for (double t = 0.0; t < seconds; t += FRAME)
            Frame(FRAME);
    }

    UiRect* view;
    UiRect* content;
    ScrollView* scroll;
};

TEST(ScrollView, ClampedContentNeverLeavesTheEnds)
{
    ScrollScene scene;
    scene.scroll->movement = ScrollView::Movement::Clamped;
    scene.system->Drag("Canvas/List", {0, 400}); // pull down at the top
    EXPECT_EQ(scene.Y(), 0.0f);
    scene.system->Drag("Canvas/List", {0, -5000}); // far past the bottom
    EXPECT_NEAR(scene.Y(), 2000.0f, 1e-3f);
    EXPECT_NEAR(scene.scroll->GetVerticalNormalizedPosition(), 0.0f, 1e-4f);
    scene.Run(0.5);
    EXPECT_NEAR(scene.Y(), 2000.0f, 1e-3f);
}

TEST(ScrollView, ElasticContentStretchesPastAnEndAndSpringsBack)
{
    ScrollScene scene;
    glm::vec2 at(540, 960);
    scene.system->PointerDown(0, at);
    scene.system->PointerMove(0, at + glm::vec2(0, 20));
    scene.system->PointerMove(0, at + glm::vec2(0, 420)); // 400 past the threshold point, down past the top
    const float stretched = scene.Y();
    EXPECT_LT(stretched, -50.0f); // it follows, but less and less
    EXPECT_GT(stretched, -400.0f);
    scene.Frame(FRAME);
    EXPECT_EQ(scene.Y(), stretched); // held by the finger
    scene.system->PointerUp(0, at + glm::vec2(0, 420));
    scene.Run(1.0);
    EXPECT_NEAR(scene.Y(), 0.0f, 0.5f);
}

TEST(ScrollView, FlingGlidesSlowsDownAndStopsWithinTheEnds)
{
    ScrollScene scene;
    scene.Fling(-20.0f, 10); // finger up 20 pixels a frame: content moves up
    const float released = scene.Y();
    const float speed = scene.scroll->GetVelocity().y;
    EXPECT_GT(speed, 600.0f); // about 1200 units a second once the drag got going
    scene.Run(0.25);
    EXPECT_GT(scene.Y(), released);
    EXPECT_LT(scene.scroll->GetVelocity().y, speed);
    scene.Run(6.0);
    EXPECT_EQ(scene.scroll->GetVelocity().y, 0.0f);
    EXPECT_GE(scene.Y(), 0.0f);
    EXPECT_LE(scene.Y(), 2000.0f + 0.5f);

    // A hard fling past the bottom ends exactly at the bottom.
    scene.Fling(-120.0f, 10);
    scene.Run(6.0);
    EXPECT_NEAR(scene.Y(), 2000.0f, 0.5f);
}

TEST(ScrollView, TouchStopsTheGlide)
{
    ScrollScene scene;
    scene.Fling(-20.0f, 10);
    ASSERT_GT(scene.scroll->GetVelocity().y, 0.0f);
    scene.system->PointerDown(0, {540, 960});
    EXPECT_EQ(scene.scroll->GetVelocity().y, 0.0f);
    const float held = scene.Y();
    scene.Run(0.2);
    EXPECT_EQ(scene.Y(), held);
    scene.system->PointerUp(0, {540, 960});
}

TEST(ScrollView, NormalisedPositionScrollToTopAndValueEvents)
{
    ScrollScene scene;
    std::vector<float> values;
    Subscription changed(scene.scroll->onValueChanged,
                         [&](const glm::vec2& value) { values.push_back(value.y); });
    EXPECT_NEAR(scene.scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-4f);

    scene.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scene.Y(), 1500.0f, 1e-3f);
    scene.Frame();
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.25f, 1e-4f);

    scene.Fling(-40.0f, 5);
    scene.scroll->ScrollToTop();
    EXPECT_EQ(scene.scroll->GetVelocity(), glm::vec2(0.0f));
    EXPECT_NEAR(scene.Y(), 0.0f, 1e-3f);
    scene.Frame();
    EXPECT_NEAR(values.back(), 1.0f, 1e-4f);
    const std::size_t count = values.size();
    scene.Run(0.2); // resting: no more events
    EXPECT_EQ(values.size(), count);
}

TEST(ScrollView, SwitchedOffItIgnoresDrags)
{
    ScrollScene scene;
    scene.scroll->SetEnabled(false);
    scene.system->Drag("Canvas/List", {0, -300});
    EXPECT_EQ(scene.Y(), 0.0f);
    scene.scroll->SetEnabled(true);
    scene.system->Drag("Canvas/List", {0, -300});
    EXPECT_GT(scene.Y(), 200.0f);
}

TEST(ScrollView, ScrollbarShowsTheVisibleShareAndMovesTheContent)
{
    ScrollScene scene;
    UiRect* track = scene.Element("Bar", &scene.view->GetSceneObject(), {1, 0}, {1, 1}, {0, 0}, {20, 0});
    UiRect* handle = scene.Element("Handle", &track->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* bar = track->GetSceneObject().AddComponent<Scrollbar>();
    bar->SetHandle(handle);
    scene.scroll->SetVerticalScrollbar(bar);
    scene.scroll->autoHideScrollbar = true;
    scene.Frame();
    EXPECT_NEAR(bar->GetSize(), 1000.0f / 3000.0f, 1e-4f);
    EXPECT_NEAR(bar->GetValue(), 1.0f, 1e-4f);
    EXPECT_NEAR(handle->GetAnchorMin().y, 2.0f / 3.0f, 1e-4f); // the handle sits at the top

    bar->SetValue(0.5f);
    EXPECT_NEAR(scene.Y(), 1000.0f, 1e-3f);

    // When the list shrinks to fit, the bar hides itself.
    scene.content->SetSizeDelta({0, 800});
    scene.Frame();
    EXPECT_FALSE(track->GetSceneObject().IsActiveSelf());
}

} // namespace
} // namespace engine::test
