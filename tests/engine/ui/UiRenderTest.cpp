#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

namespace engine::test
{
namespace
{
const glm::vec4 BACKGROUND(0.12f, 0.14f, 0.25f, 1.0f);
const glm::vec4 BACKING(0.3f, 0.3f, 0.3f, 1.0f);
const glm::vec4 RED(0.9f, 0.2f, 0.2f, 1.0f);
const glm::vec4 GREEN(0.2f, 0.8f, 0.3f, 1.0f);
const glm::vec4 ORANGE(1.0f, 0.6f, 0.1f, 1.0f);
const glm::vec4 ROW(0.85f, 0.85f, 0.9f, 1.0f);

bool Near(const glm::vec4& a, const glm::vec4& b, float tolerance = 3.0f / 255.0f)
{
    return glm::all(glm::lessThanEqual(glm::abs(glm::vec3(a) - glm::vec3(b)), glm::vec3(tolerance)));
}

// The test page of the user interface drawn by the real renderer: English and Chinese labels,
// filled images of three kinds and a clipped scrolling list, on a 540 × 960 screen that halves the
// 1080 × 1920 layout.
class UiRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = GraphicsContext::CreateHeadless(540, 960);
        if (!context)
            GTEST_SKIP() << "no headless EGL/GLES 3.0 context on this machine";
        renderer = std::make_unique<Renderer>(*context);
        scene = std::make_unique<UiScene>(glm::ivec2(540, 960));
        auto* camera = scene->world.CreateObject("Camera")->AddComponent<Camera>();
        camera->backgroundColor = glm::vec4(0, 0, 0, 1);
        BuildPage();
    }

    void TearDown() override
    {
        scene.reset();
        renderer.reset();
        context.reset();
    }

    UiImage* Filled(const std::string& name, float x, const glm::vec4& color, FillGeometry::Method method,
                    int origin, float amount)
    {
        scene->Box(name + "Back", nullptr, {x, 400}, {240, 240})->color = BACKING;
        UiImage* image = scene->Box(name, nullptr, {x, 400}, {240, 240});
        image->color = color;
        image->type = UiImage::Type::Filled;
        image->fillMethod = method;
        image->fillOrigin = origin;
        image->SetFillAmount(amount);
        return image;
    }

    Label* Text(SceneObject* parent, const std::string& text, float size, const glm::vec4& color,
                Label::Alignment alignment)
    {
        UiRect* rect = scene->Element("Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* label = rect->GetSceneObject().AddComponent<Label>();
        label->SetText(text);
        label->fontSize = size;
        label->color = color;
        label->alignment = alignment;
        return label;
    }

    void BuildPage()
    {
        UiRect* page = scene->Element("Page", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        page->GetSceneObject().AddComponent<UiImage>()->color = BACKGROUND;
        UiRect* title = scene->Element("Title", nullptr, {0, 1}, {1, 1}, {0, -110}, {0, 140});
        Text(&title->GetSceneObject(), "Sinkhaven 商店", 84, glm::vec4(1), Label::Alignment::MiddleCenter);
        UiRect* subtitle = scene->Element("Subtitle", nullptr, {0, 1}, {1, 1}, {0, -230}, {0, 80});
        Text(&subtitle->GetSceneObject(), "视频播放失败 · Video failed", 48, {1, 0.9f, 0.3f, 1},
             Label::Alignment::MiddleCenter);

        Filled("Horizontal", -330, RED, FillGeometry::Method::Horizontal, 0, 0.6f);
        Filled("Vertical", 0, GREEN, FillGeometry::Method::Vertical, 0, 0.3f);
        Filled("Dial", 330, ORANGE, FillGeometry::Method::Radial360, 2, 0.75f);

        // The list: 12 rows of 110 in a 700-high view, scrolled down by 150.
        UiRect* view = scene->Element("List", nullptr, {0.5f, 0}, {0.5f, 0}, {0, 520}, {900, 700});
        view->GetSceneObject().AddComponent<UiImage>()->color = {0.05f, 0.05f, 0.1f, 1};
        view->GetSceneObject().AddComponent<RectMask>();
        auto* scroll = view->GetSceneObject().AddComponent<ScrollView>();
        UiRect* content =
            scene->Element("Content", &view->GetSceneObject(), {0, 1}, {1, 1}, {0, 150}, {0, 12 * 110});
        content->SetPivot({0.5f, 1});
        scroll->SetContent(content);
        const char* names[] = {"等级 1", "Level 2", "获取 300", "Hole skin", "等级 5", "Store"};
        for (int i = 0; i < 12; ++i)
        {
            UiRect* row = scene->Element("Row" + std::to_string(i), &content->GetSceneObject(), {0, 1},
                                         {1, 1}, {0, -55.0f - 110.0f * static_cast<float>(i)}, {-40, 100});
            row->GetSceneObject().AddComponent<UiImage>()->color = ROW;
            UiRect* name = scene->Element("Name", &row->GetSceneObject(), {0, 0}, {1, 1}, {30, 0}, {-300, 0});
            Text(&name->GetSceneObject(), names[i % 6], 44, {0.1f, 0.1f, 0.2f, 1},
                 Label::Alignment::MiddleLeft);
            UiImage* buy = scene->Box("Buy", &row->GetSceneObject(), {0, 0}, {200, 76});
            buy->GetRect().SetAnchors({1, 0.5f}, {1, 0.5f});
            buy->GetRect().SetAnchoredPosition({-120, 0});
            buy->color = GREEN;
            buy->GetSceneObject().AddComponent<Button>();
            Text(&buy->GetSceneObject(), "获取", 40, glm::vec4(1), Label::Alignment::MiddleCenter);
        }
    }

    Image Render()
    {
        scene->Frame();
        scene->system->SubmitTo(*renderer);
        renderer->RenderFrame(&scene->world);
        return renderer->ReadScreen();
    }

    // Screen pixel counted from the top left.
    static glm::vec4 At(const Image& screen, int x, int y)
    {
        return screen.GetPixel(x, screen.height - 1 - y);
    }

    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiScene> scene;
};

TEST_F(UiRenderTest, TestPageShowsFillsTextAndAClippedList)
{
    const Image screen = Render();
    if (const char* path = std::getenv("SINKHAVEN_UI_SCREENSHOT"))
    {
        EXPECT_TRUE(screen.WriteFile(path));
    }

    // Fills: centred 400 units above the screen's middle, 280 pixels from the top, 120 pixels square.
    EXPECT_TRUE(Near(At(screen, 105 - 50, 280), RED));         // left part of the horizontal fill
    EXPECT_TRUE(Near(At(screen, 105 + 50, 280), BACKING));     // beyond its 60 %
    EXPECT_TRUE(Near(At(screen, 270, 280 + 50), GREEN));       // bottom of the vertical fill
    EXPECT_TRUE(Near(At(screen, 270, 280 - 50), BACKING));     // above its 30 %
    EXPECT_TRUE(Near(At(screen, 435 + 30, 280 - 30), ORANGE)); // upper right, swept first from twelve o'clock
    EXPECT_TRUE(Near(At(screen, 435 - 30, 280 + 30), ORANGE)); // lower left
    EXPECT_TRUE(Near(At(screen, 435 - 30, 280 - 30), BACKING)); // the last quarter, upper left, stays empty

    // Text: bright pixels in the title's band, none of them outside it on the background.
    int bright = 0;
    for (int y = 20; y < 90; ++y)
        for (int x = 0; x < 540; ++x)
            bright += At(screen, x, y).r > 0.8f ? 1 : 0;
    EXPECT_GT(bright, 300);
    EXPECT_TRUE(Near(At(screen, 10, 10), BACKGROUND));

    // The list view spans pixels 45 to 495 across and 525 to 875 down; scrolled by 150 units, the first
    // row is hidden above it and the second shows its lower 65 units at the top.
    EXPECT_TRUE(Near(At(screen, 60, 535), ROW));
    EXPECT_TRUE(Near(At(screen, 60, 515), BACKGROUND)); // above the view the rows are clipped away
    EXPECT_TRUE(Near(At(screen, 60, 885), BACKGROUND)); // below it too
    EXPECT_TRUE(Near(At(screen, 60, 870), ROW));        // the eighth row, cut by the view's bottom edge
}

} // namespace
} // namespace engine::test
