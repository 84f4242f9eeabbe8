#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/Camera.h"

namespace engine::test
{
namespace
{
void ExpectRect(const glm::vec4& actual, const glm::vec4& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.z, expected.z, 0.01f);
    EXPECT_NEAR(actual.w, expected.w, 0.01f);
}

struct ScreenCase
{
    const char* name;
    glm::ivec2 screen;
    glm::vec2 reference;
    float match;
    float expectedScale;
};

class UiRectOnScreens : public ::testing::TestWithParam<ScreenCase>
{
};

// One page laid out on several screens: a stretched panel with margins, a button pinned to the
// top right, a bar pinned to the bottom centre; every pixel rectangle follows from the scale.
TEST_P(UiRectOnScreens, AnchorsFollowTheScaledScreen)
{
    const ScreenCase& c = GetParam();
    UiScene scene(c.screen, c.reference, c.match);
    UiRect* panel = scene.Element("Panel", nullptr, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    UiRect* corner =
        scene.Element("Corner", panel->GetSceneObject().GetParent(), {1, 1}, {1, 1}, {0, 0}, {200, 100});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-20, -20});
    UiRect* bar = scene.Element("Bar", &panel->GetSceneObject(), {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 80});
    bar->SetPivot({0.5f, 0});
    scene.Frame();

    const float s = c.expectedScale;
    const float w = static_cast<float>(c.screen.x);
    const float h = static_cast<float>(c.screen.y);
    EXPECT_NEAR(scene.canvas->GetScaleFactor(), s, 1e-4f);
    EXPECT_NEAR(scene.canvasObject->GetComponent<UiRect>()->GetSize().x, w / s, 0.01f);
    ExpectRect(scene.PixelRect(*panel), {20 * s, 20 * s, w - 40 * s, h - 40 * s}, "panel");
    ExpectRect(scene.PixelRect(*corner), {w - 220 * s, 20 * s, 200 * s, 100 * s}, "corner");
    // The bar hangs from the panel's bottom edge, which is 20 units above the screen's.
    ExpectRect(scene.PixelRect(*bar), {w / 2 - 150 * s, h - 20 * s - 50 * s - 80 * s, 300 * s, 80 * s},
               "bar");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiRectOnScreens,
    ::testing::Values(ScreenCase{"ReferencePhone", {1080, 1920}, {1080, 1920}, 0.0f, 1.0f},
                      ScreenCase{"SmallPhoneByWidth", {720, 1280}, {1080, 1920}, 0.0f, 720.0f / 1080.0f},
                      ScreenCase{"TallPhoneByWidth", {1080, 2400}, {1080, 1920}, 0.0f, 1.0f},
                      ScreenCase{"TallPhoneByHeight", {1080, 2400}, {1080, 1920}, 1.0f, 1.25f},
                      ScreenCase{"LandscapeFramework", {2400, 1080}, {1920, 1080}, 0.0f, 1.25f},
                      ScreenCase{"TabletByHeight", {1024, 768}, {1920, 1080}, 1.0f, 768.0f / 1080.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CanvasScaler, MatchBlendsWidthAndHeightGeometrically)
{
    CanvasScaler scaler;
    scaler.referenceResolution = {1000, 1000};
    scaler.match = 0.5f;
    // Twice as wide and half as high: the two ratios cancel.
    EXPECT_NEAR(scaler.ComputeScaleFactor({2000, 500}), 1.0f, 1e-5f);
    scaler.matchMode = CanvasScaler::MatchMode::Expand;
    EXPECT_NEAR(scaler.ComputeScaleFactor({2000, 500}), 0.5f, 1e-5f);
    scaler.matchMode = CanvasScaler::MatchMode::Shrink;
    EXPECT_NEAR(scaler.ComputeScaleFactor({2000, 500}), 2.0f, 1e-5f);
    scaler.scaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 3.0f;
    EXPECT_EQ(scaler.ComputeScaleFactor({2000, 500}), 3.0f);
}

TEST(UiRect, TurningThePhoneLaysThePageOutAgain)
{
    UiScene scene({1080, 1920}, {1080, 1920}, 0.0f);
    UiRect* corner = scene.Element("Corner", nullptr, {1, 0}, {1, 0}, {-50, 50}, {100, 100});
    scene.Frame();
    EXPECT_NEAR(scene.PixelRect(*corner).x, 1080 - 100, 0.01f);

    Device::SetScreenSize(1920, 1080); // landscape: the width now scales by 1920/1080
    scene.Frame();
    const float s = 1920.0f / 1080.0f;
    const glm::vec4 rect = scene.PixelRect(*corner);
    EXPECT_NEAR(rect.x, 1920 - 100 * s, 0.01f);
    EXPECT_NEAR(rect.y, 1080 - 100 * s, 0.01f);
    EXPECT_NEAR(rect.z, 100 * s, 0.01f);
}

TEST(UiRect, DirectMovesOfTheTransformBecomeTheAnchoredPosition)
{
    UiScene scene({1000, 1000}, {1000, 1000});
    UiRect* parent = scene.Element("Parent", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiRect* item = scene.Element("Item", &parent->GetSceneObject(), {0, 1}, {0, 1}, {50, -50}, {20, 20});
    scene.Frame();

    // A tween of the local position moves the element; the anchored position reads the move.
    item->GetTransform().SetLocalPosition({-400, 400, 0});
    EXPECT_EQ(item->GetAnchoredPosition(), glm::vec2(100, -100));

    // When the parent shrinks, the element keeps its offset from its (top left) anchor.
    parent->SetSizeDelta({-200, -200});
    scene.Frame();
    EXPECT_EQ(item->GetAnchoredPosition(), glm::vec2(100, -100));
    EXPECT_NEAR(item->GetTransform().GetLocalPosition().x, -400 + 100, 1e-3f);

    // A world position set from code stays put through the next layout.
    item->SetWorldPosition({300, 700, 0});
    scene.Frame();
    EXPECT_NEAR(item->GetWorldPosition().x, 300, 1e-3f);
    EXPECT_NEAR(item->GetWorldPosition().y, 700, 1e-3f);
}

TEST(UiRect, MovingToAnotherParentKeepsTheWorldPosition)
{
    UiScene scene({1000, 1000}, {1000, 1000});
    UiRect* left = scene.Element("Left", nullptr, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    UiRect* right = scene.Element("Right", nullptr, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    UiRect* icon =
        scene.Element("Icon", &left->GetSceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {20, 20});
    scene.Frame();
    const glm::vec3 before = icon->GetWorldPosition();

    icon->GetTransform().SetParent(&right->GetTransform(), true);
    scene.Frame();
    EXPECT_NEAR(glm::distance(icon->GetWorldPosition(), before), 0.0f, 1e-3f);
    EXPECT_NEAR(icon->GetAnchoredPosition().x, 10 - 500, 1e-3f); // now measured from the right half's centre
}

TEST(UiRect, SizeAndWorldCornersAreCurrentMidFrame)
{
    UiScene scene({1080, 1920}, {1080, 1920});
    UiRect* panel = scene.Element("Panel", nullptr, {0, 0}, {1, 0}, {0, 0}, {0, 300});
    panel->SetPivot({0.5f, 0});
    // No frame has run: the canvas was sized when it was made, the rectangle at its changes.
    EXPECT_EQ(panel->GetSize(), glm::vec2(1080, 300));
    const auto corners = panel->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[0].y, 0, 1e-3f); // overlay world space: pixels from the bottom left
    EXPECT_NEAR(corners[2].x, 1080, 1e-3f);
    EXPECT_NEAR(corners[2].y, 300, 1e-3f);
}

struct CameraCase
{
    const char* name;
    Projection projection;
};

class CameraCanvas : public ::testing::TestWithParam<CameraCase>
{
};

// A camera canvas sits in the scene in front of its camera, yet its elements land on the same
// pixels as on an overlay: the camera's own projection of an element's world position agrees, also
// when the camera fits its view above a bottom inset of its own.
TEST_P(CameraCanvas, ElementsProjectToTheirOverlayPixels)
{
    for (const float cameraInset : {0.0f, 300.0f})
    {
        SCOPED_TRACE(cameraInset);
        UiScene scene({1080, 1920}, {1080, 1920});
        SceneObject* eye = scene.world.CreateObject("FMCamera");
        eye->GetTransform().SetPosition({0, 1, -10});
        eye->GetTransform().SetEulerAngles({10, 30, 0});
        auto* camera = eye->AddComponent<Camera>();
        camera->projection = GetParam().projection;
        camera->orthographicSize = 5.4f;
        camera->bottomInset = cameraInset;
        scene.canvas->renderMode = Canvas::RenderMode::Camera;
        scene.canvas->planeDistance = 100.0f;
        scene.canvas->SetCamera(camera);
        UiRect* corner = scene.Element("Corner", nullptr, {1, 1}, {1, 1}, {-100, -200}, {50, 50});
        scene.Frame();

        const glm::vec3 world = corner->GetWorldPosition();
        const glm::vec3 projected = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(projected.x, 1080 - 100, 0.05f);
        EXPECT_NEAR(projected.y, 200, 0.05f);
        EXPECT_NEAR(projected.z, 100, 1e-3f);
        const glm::vec2 pixels = scene.system->GetScreenCenter(*corner);
        EXPECT_NEAR(pixels.x, 1080 - 100, 1e-3f);
        EXPECT_NEAR(pixels.y, 200, 1e-3f);
        EXPECT_EQ(scene.system->Raycast({1080 - 100, 200}), nullptr); // a rectangle alone is no pointer target
        corner->GetSceneObject().AddComponent<UiImage>();
        EXPECT_EQ(scene.system->Raycast({1080 - 100, 200})->GetSceneObject().GetName(), "Corner");
    }
}

// A bottom inset (a banner of the host's) takes the canvas's bottom pixels away: the page is laid
// out, scaled and hit in the screen above it, whether the canvas is an overlay or before a camera.
TEST(Canvas, ABottomInsetKeepsThePageAboveIt)
{
    for (const bool beforeCamera : {false, true})
    {
        SCOPED_TRACE(beforeCamera ? "camera canvas" : "overlay");
        UiScene scene({1080, 1920}, {1080, 1920}, 1.0f); // follows the height, so the inset shrinks the scale
        if (beforeCamera)
        {
            SceneObject* eye = scene.world.CreateObject("FMCamera");
            auto* camera = eye->AddComponent<Camera>();
            scene.canvas->renderMode = Canvas::RenderMode::Camera;
            scene.canvas->SetCamera(camera);
        }
        UiRect* page = scene.Element("Page", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        UiRect* bar =
            scene.Element("Bar", &page->GetSceneObject(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 50}, {200, 100});
        bar->GetSceneObject().AddComponent<UiImage>();
        scene.Frame();
        ExpectRect(scene.PixelRect(*page), {0, 0, 1080, 1920}, "no inset");

        scene.canvas->bottomInset = 480.0f;
        scene.Frame();
        const float s = 1440.0f / 1920.0f;
        ExpectRect(scene.PixelRect(*page), {0, 0, 1080, 1440}, "page above the inset");
        ExpectRect(scene.PixelRect(*bar), {540 - 100 * s, 1440 - 100 * s, 200 * s, 100 * s},
                   "bar on the inset's edge");
        EXPECT_EQ(scene.system->Raycast({540, 1440 - 50 * s})->GetSceneObject().GetName(), "Bar");
        EXPECT_EQ(scene.system->Raycast({540, 1700}), nullptr);

        scene.canvas->bottomInset = 0.0f;
        scene.Frame();
        ExpectRect(scene.PixelRect(*bar), {440, 1920 - 100, 200, 100}, "inset gone");
    }
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraCanvas,
                         ::testing::Values(CameraCase{"Orthographic", Projection::Orthographic},
                                           CameraCase{"Perspective", Projection::Perspective}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace engine::test
