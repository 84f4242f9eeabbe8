/*
 * Checks how a camera maps between world and screen, how the main camera is chosen and how fields
 * are read from a template. Screen points are pixels counted from the top left, with z as the
 * depth in front of the camera. The screen is fixed at 720 × 1280, so expected pixels can be
 * worked out by hand, and the inverse conversions are checked by going there and back.
 */
#include <gtest/gtest.h>

#include "base/FieldReader.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine::test
{
namespace
{
// Compares each axis separately, so a failure shows which one is off. The tolerance is absolute,
// in pixels or world units depending on what is compared.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test
{
protected:
    // Cameras without a target texture take their pixel size from here: the centre is (360, 640)
    // and the aspect is 720 / 1280 = 0.5625.
    void SetUp() override { Device::SetScreenSize(720, 1280); }
    // Places the object before adding a camera with default settings. Each call adds another
    // camera to the same world, which matters to tests that ask for the main one.
    Camera* Make(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f))
    {
        SceneObject* object = SceneObject::Create("Camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        return object->AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, ScreenCentreIsStraightAheadAndScreenYPointsDown)
{
    Camera* camera = Make({0, 0, -10});
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {360, 640, 10});
    // Up in the world is up on the screen, which is a smaller y; +x is to the right.
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, 0}).y, 640.0f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 360.0f);
    // The top edge of the view at distance d is at d × tan(fov / 2).
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    // The point is about 5.77 units up and 11.5 away in a straight line, yet z stays 10: depth is
    // measured along the view direction, not along the line to the point.
    ExpectNear(camera->WorldToScreenPoint({0, top, 0}), {360, 0, 10});
}

// A covered strip at the bottom: what the camera framed fits, whole, into the screen above it, and the
// strip shows more of the scene. The camera itself does not move or turn.
TEST_F(CameraTest, ABottomInsetFitsTheViewIntoTheScreenAboveIt)
{
    for (const Projection projection : {Projection::Perspective, Projection::Orthographic})
    {
        Camera* camera = Make({0, 0, -10});
        camera->projection = projection;
        const float top = projection == Projection::Perspective ? 10.0f * std::tan(glm::radians(30.0f))
                                                                : camera->orthographicSize;
        // Leaves 1280 - 320 = 960 rows, so the old centre lands on row 480, the top edge on 0 and
        // the bottom edge on 960. The round trip below also takes (360, 1200), a pixel inside the
        // covered strip.
        camera->bottomInset = 320.0f;
        ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {360, 480, 10});
        ExpectNear(camera->WorldToScreenPoint({0, top, 0}), {360, 0, 10});
        ExpectNear(camera->WorldToScreenPoint({0, -top, 0}), {360, 960, 10});
        for (const glm::vec3 screen : {glm::vec3(0, 0, 5), glm::vec3(360, 1200, 10), glm::vec3(700, 100, 3)})
            ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 2e-2f);
        // An inset of the whole screen or more leaves a pixel row to draw in, never a division by zero.
        camera->bottomInset = 5000.0f;
        EXPECT_TRUE(std::isfinite(camera->WorldToScreenPoint({0, 0, 0}).y));
        EXPECT_EQ(camera->GetTransform().Forward(), glm::vec3(0, 0, 1));
    }
}

TEST_F(CameraTest, ScreenAndWorldConversionsAreInverse)
{
    for (const Projection projection : {Projection::Perspective, Projection::Orthographic})
    {
        // Off the origin and turned about two axes, so a wrong rotation order or sign would not
        // cancel out as it could with a camera looking straight ahead.
        Camera* camera = Make({2, 9, -6}, {45, 20, 0});
        camera->projection = projection;
        for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 4), glm::vec3(-5, 0, 10)})
        {
            // The depth in z has to travel with the pixel: x and y alone give only a ray, not a
            // point.
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
        }
    }
}

TEST_F(CameraTest, RayThroughAPixelMeetsTheGroundWhereThatPixelShowsIt)
{
    Camera* camera = Make({0, 9, -6}, {45, 0, 0});
    const glm::vec3 target(1.5f, 0.0f, 2.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(target);
    // Only the pixel is passed on and the depth is dropped; meeting the plane y = 0 is what finds
    // the point again.
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    float distance = 0.0f;
    // Stops the test on a miss, since the distance would then say nothing about the target.
    ASSERT_TRUE(ray.IntersectHorizontalPlane(0.0f, distance));
    ExpectNear(ray.GetPoint(distance), target);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight)
{
    Camera* camera = Make({0, 1, -10});
    camera->projection = Projection::Orthographic;
    camera->orthographicSize = 5.4f;
    ExpectNear(camera->WorldToScreenPoint({0, 1 + 5.4f, 0}), {360, 0, 10});
    // Half the width is 5.4 × 0.5625 = 3.0375, which lands on the right edge. The point lies 3
    // units deeper, and only z changes, to 13: depth does not shift an orthographic pixel.
    ExpectNear(camera->WorldToScreenPoint({5.4f * 720.0f / 1280.0f, 1, 3}), {720, 640, 13});
}

TEST_F(CameraTest, RenderTextureSetsThePixelSize)
{
    Camera* camera = Make({0, 0, -10});
    EXPECT_EQ(camera->GetPixelWidth(), 720);
    // From here on the texture replaces the screen: the aspect is 256 / 128 = 2 and the centre
    // (128, 64).
    camera->SetTargetTexture(std::make_shared<RenderTexture>(256, 128, 16));
    EXPECT_EQ(camera->GetPixelWidth(), 256);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {128, 64, 10});
}

TEST_F(CameraTest, MainIsTheMarkedCameraElseTheLowestScreenCamera)
{
    // Has the lowest depth of the three but draws into a texture, so it must not become the main
    // camera.
    Camera* preview = Make({0, 0, 0});
    preview->depth = -5;
    preview->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    Camera* ui = Make({0, 0, 0});
    ui->depth = 10;
    Camera* scene = Make({0, 0, 0});
    EXPECT_EQ(Camera::Main(), scene);
    // The mark outweighs depth: this camera wins at depth 10 over the lower scene camera.
    ui->isMain = true;
    EXPECT_EQ(Camera::Main(), ui);
    // A disabled camera loses its claim even while marked, and the choice falls back to depth.
    ui->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), scene);
    // Cameras with a target texture are listed too, lowest depth first; only the disabled one is
    // left out.
    const std::vector<Camera*> order = Camera::GetEnabledCameras(world);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], preview);
    EXPECT_EQ(order[1], scene);
}

TEST_F(CameraTest, TemplateFieldsSetProjectionClearAndLayers)
{
    const auto json = nlohmann::ordered_json::parse(
        R"({"projection": "orthographic", "orthographicSize": 5.4, "far": 300, "clear": "depth", "layers": [5], "depth": 10})");
    base::FieldReader fields(json, "Camera");
    // Belongs to no scene object: ReadFields only needs a camera to fill in.
    Camera camera;
    Camera::ReadFields(camera, fields);
    ASSERT_TRUE(fields.Ok()) << fields.Error();
    EXPECT_EQ(camera.projection, Projection::Orthographic);
    EXPECT_EQ(camera.clearMode, ClearMode::DepthOnly);
    // Layer 5 alone sets bit 5: 1 << 5 = 32.
    EXPECT_EQ(camera.cullingMask, 32u);
    EXPECT_TRUE(camera.DrawsLayer(5));
    EXPECT_FALSE(camera.DrawsLayer(6));
    EXPECT_EQ(camera.depth, 10.0f);

    // A layer number out of range must be reported as an error, not turned into some bit of the
    // mask.
    const auto bad = nlohmann::ordered_json::parse(R"({"layers": [40]})");
    base::FieldReader badFields(bad, "Camera");
    Camera::ReadFields(camera, badFields);
    EXPECT_FALSE(badFields.Ok());
}

} // namespace
} // namespace engine::test
