// The framework camera, the canvas fix and the idle motion.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiRect.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/dialog/DialogFix.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/screen/CameraManager.h"
#include "framework/ui/screen/CanvasFix.h"
#include "framework/ui/screen/RotationFloat.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
class ScreenHelpersTest : public uitest::FrameworkUiFixture
{
};
} // namespace

TEST_F(ScreenHelpersTest, TheFrameworkCameraDrawsOnlyTheUiLayer)
{
    engine::Camera* camera = CameraManager::Instance().FMCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f);
    EXPECT_EQ(camera->projection, engine::Projection::Orthographic);
    EXPECT_EQ(camera->clearMode, engine::ClearMode::DepthOnly);
    // 32 is 1 << 5, a mask with a single bit set, so the camera draws one layer.
    EXPECT_EQ(camera->cullingMask, 32u);
    EXPECT_FLOAT_EQ(camera->depth, 10.0f);
    EXPECT_EQ(camera->GetSceneObject().GetName(), "FMCamera");
    EXPECT_TRUE(camera->GetSceneObject().IsKeptAcrossScenes());
    // Asking again must give the same camera, not a second one.
    EXPECT_EQ(CameraManager::Instance().FMCamera(), camera);
}

TEST_F(ScreenHelpersTest, TheCanvasKeepsTheWholeReferenceAreaOnEveryScreen)
{
    struct Case
    {
        int width;
        int height;
        float match;
        glm::vec2 reference;
    };
    // The reference turns with the screen; the match follows the side that keeps all of it visible.
    const Case cases[] = {
        {2400, 1080, 1.0f, {1920.0f, 1080.0f}}, {1024, 768, 0.0f, {1920.0f, 1080.0f}},
        {1280, 720, 1.0f, {1920.0f, 1080.0f}},  {720, 1280, 0.0f, {1080.0f, 1920.0f}},
        {1080, 2400, 0.0f, {1080.0f, 1920.0f}}, {1536, 2048, 1.0f, {1080.0f, 1920.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(CanvasFix::MatchFor(c.width, c.height), c.match);
        EXPECT_EQ(CanvasFix::OrientedReference(c.width, c.height), c.reference);
        engine::Device::SetScreenSize(c.width, c.height);
        // The canvas takes on the new screen size during a frame, so its size is read after one.
        Frames(1);
        engine::SceneObject* canvas = DialogManager::Instance().GetDialogCanvas();
        const glm::vec2 size = canvas->GetComponent<engine::UiRect>()->GetSize();
        // Half a unit of slack takes up the rounding of the scale.
        EXPECT_GE(size.x + 0.5f, c.reference.x);
        EXPECT_GE(size.y + 0.5f, c.reference.y);
    }
}

TEST_F(ScreenHelpersTest, TheDialogScaleFollowsTheReferenceResolution)
{
    EXPECT_FLOAT_EQ(DialogFix::GetReferenceScale(), 1.0f);
    FrameworkConfig::ReferenceResolution = {2560.0f, 1080.0f};
    EXPECT_FLOAT_EQ(DialogFix::GetReferenceScale(), 2560.0f / 1920.0f);
    FrameworkConfig::ReferenceResolution = {1080.0f, 2400.0f};
    // The longer side counts, whichever way the reference is turned: 2400 / 1920 = 1.25, just as
    // 2560 / 1920 = 1.333 above.
    EXPECT_FLOAT_EQ(DialogFix::GetReferenceScale(), 2400.0f / 1920.0f);
}

TEST_F(ScreenHelpersTest, TheIdleMotionSpinsAndBobsAFixedStepPerFrame)
{
    engine::SceneObject* object = engine::SceneObject::Create("Coin");
    object->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* motion = object->AddComponent<RotationFloat>();
    motion->isFloat = true;
    Frames(1, 0.2);
    // The bob starts from the object's own height of 2 and adds 0.2 times the cosine of an angle
    // that grew by 0.03 in this one frame, about 2.1999 in all.
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().y, 2.0f + 0.2f * std::cos(0.03f), 1e-5f);
    // -50 degrees a second about the vertical: a fifth of a second turns it by -10.
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(object->GetTransform().GetLocalRotation()));
    EXPECT_NEAR(euler.y, -10.0f, 0.01f);
    // The bob does not depend on the frame time: 209 more frames of any length are one whole bob.
    Frames(209, 0.001);
    // 210 frames of 0.03 make 6.3. Without the first step that is 6.27, within one step of a full
    // circle, 6.283.
    EXPECT_NEAR(motion->radian, 0.03f * 210.0f, 1e-3f);
    EXPECT_NEAR(motion->radian - 0.03f, 2.0f * 3.14159265f, 0.03f);
}
