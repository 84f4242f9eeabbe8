#include <cmath>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Device.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Ray.h"
#include "engine/render/ShadowPlan.h"

namespace engine::test
{
namespace
{
const glm::vec3 SUN = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
constexpr int MAP = 2048;

// Planning needs no graphics context. The camera looks down at the field as the game's does.
class ShadowPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Device::SetScreenSize(720, 1280);
        camera = AddCamera({0, 14, -8});
        camera->GetTransform().SetEulerAngles({50, 0, 0});
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Where the screen point's ray meets the ground.
    glm::vec3 GroundUnder(float x, float y) const
    {
        const Ray ray = camera->ScreenPointToRay({x, y});
        float distance = 0.0f;
        EXPECT_TRUE(ray.IntersectHorizontalPlane(0.0f, distance));
        return ray.GetPoint(distance);
    }
    // The camera's plan gathers the casters, the shadow plan picks those that matter.
    void Plan()
    {
        plan.Build(*camera, world, true, DrawPlan::Shadows::Casters);
        shadows.Build(*camera, plan, SUN, MAP);
    }
    glm::vec3 MapCoordinates(const glm::vec3& world) const
    {
        const glm::vec4 p = shadows.GetShadowMatrix() * glm::vec4(world, 1.0f);
        return glm::vec3(p) / p.w;
    }

    World world;
    Camera* camera = nullptr;
    DrawPlan plan;
    ShadowPlan shadows;
};

TEST_F(ShadowPlanTest, TheMapCoversTheCameraViewOfTheGroundAndBatchesCastersByMesh)
{
    auto box = std::make_shared<Mesh>(PrimitiveMesh::Box());
    AddDrawn("Red", box, ColorMaterial("Lit", {1, 0, 0, 1}), {0, 0.5f, 10});
    AddDrawn("Blue", box, ColorMaterial("Lit", {0, 0, 1, 1}), {3, 0.5f, 12}); // another material, the same mesh
    AddDrawn("Ball", std::make_shared<Mesh>(PrimitiveMesh::Sphere()), ColorMaterial("Lit", glm::vec4(1)), {-3, 0.5f, 8});
    AddDrawn("Far away", box, ColorMaterial("Lit", glm::vec4(1)), {300, 0.5f, 0});
    AddDrawn("Glass", box, ColorMaterial("Sprite", glm::vec4(1)), {1, 0.5f, 9});
    Plan();

    ASSERT_EQ(shadows.GetBatches().size(), 2u) << "the box and the ball, whatever their materials";
    EXPECT_EQ(shadows.GetInstances().size(), 3u) << "not the far box, nor the transparent one";
    const std::pair<float, float> screen[] = {{0, 1280}, {720, 1280}, {360, 640}, {0, 300}, {720, 300}};
    for (const auto& [x, y] : screen)
    {
        const glm::vec3 ground = MapCoordinates(GroundUnder(x, y));
        SCOPED_TRACE(testing::Message() << "screen point " << x << ", " << y);
        EXPECT_GT(ground.x, 0.0f);
        EXPECT_LT(ground.x, 1.0f);
        EXPECT_GT(ground.y, 0.0f);
        EXPECT_LT(ground.y, 1.0f);
        EXPECT_GT(ground.z, 0.0f);
        EXPECT_LT(ground.z, 1.0f);
    }
    // A caster's top is nearer the sun than the ground beneath it.
    EXPECT_LT(MapCoordinates({0, 1.0f, 10}).z, MapCoordinates({0, 0, 10}).z);
}

TEST_F(ShadowPlanTest, CastersOutOfViewCountOnlyWhenTheirShadowReachesIntoIt)
{
    auto box = std::make_shared<Mesh>(PrimitiveMesh::Box());
    // Behind and below the camera, out of its view; 12 high, its shadow runs forward onto the ground in view.
    SceneObject* tower = AddDrawn("Tower", box, ColorMaterial("Lit", glm::vec4(1)), {0, 6, -9});
    tower->GetTransform().SetLocalScale({1, 12, 1});
    // Beside the near edge of the view, inside the light frustum's rectangle, with a short shadow that
    // stays beside it.
    AddDrawn("Beside", box, ColorMaterial("Lit", glm::vec4(1)), {-8, 0.5f, 0});
    ASSERT_TRUE(camera->WorldToViewportPoint({0, 12, -9}).y < 0.0f || camera->WorldToViewportPoint({0, 12, -9}).z < 0.0f);
    Plan();
    ASSERT_EQ(shadows.GetInstances().size(), 1u);
    EXPECT_FLOAT_EQ(shadows.GetInstances()[0].model[3].z, -9.0f) << "the tower, not the box beside the view";
    const glm::vec3 beside = MapCoordinates({-8, 0.5f, 0});
    EXPECT_TRUE(beside.x > 0 && beside.x < 1 && beside.y > 0 && beside.y < 1) << "the rectangle alone would keep it";
}

TEST_F(ShadowPlanTest, TheMapMovesInWholeTexelsAsTheCameraFollows)
{
    AddDrawn("Crate", std::make_shared<Mesh>(PrimitiveMesh::Box()), ColorMaterial("Lit", glm::vec4(1)), {0, 0.5f, 10});
    const glm::vec3 mark(1.234f, 0.0f, 9.876f);
    Plan();
    const glm::vec3 before = MapCoordinates(mark) * static_cast<float>(MAP);
    for (const float step : {0.013f, 0.4f, 2.71f})
    {
        camera->GetTransform().SetPosition(glm::vec3(step, 14, -8 + step * 0.5f));
        Plan();
        const glm::vec3 after = MapCoordinates(mark) * static_cast<float>(MAP);
        SCOPED_TRACE(testing::Message() << "camera moved by " << step);
        EXPECT_NEAR(std::remainder(after.x - before.x, 1.0f), 0.0f, 0.02f);
        EXPECT_NEAR(std::remainder(after.y - before.y, 1.0f), 0.0f, 0.02f);
    }
}

TEST_F(ShadowPlanTest, NoCastersInViewLeavesNothingToDraw)
{
    AddDrawn("Flat", std::make_shared<Mesh>(PrimitiveMesh::Box()), ColorMaterial("Unlit", glm::vec4(1)), {0, 0.5f, 10});
    SceneObject* quiet = AddDrawn("Quiet", std::make_shared<Mesh>(PrimitiveMesh::Box()), ColorMaterial("Lit", glm::vec4(1)), {0, 0.5f, 12});
    quiet->GetComponent<MeshRenderer>()->castShadows = false;
    SceneObject* hidden = AddDrawn("Hidden", std::make_shared<Mesh>(PrimitiveMesh::Box()), ColorMaterial("Lit", glm::vec4(1)), {2, 0.5f, 12}, 9);
    (void)hidden;
    camera->cullingMask = ~(1u << 9); // a layer the camera does not draw casts no shadow into its view
    Plan();
    EXPECT_TRUE(shadows.GetBatches().empty());
    EXPECT_TRUE(shadows.GetInstances().empty());
}

} // namespace
} // namespace engine::test
