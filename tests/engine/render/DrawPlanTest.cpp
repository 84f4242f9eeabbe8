/*
 * Checks how a scene becomes an ordered list of draw batches, without drawing anything. Build
 * walks the world for one camera, drops what it cannot see, groups objects sharing mesh and
 * material, and orders opaque batches first, then blob shadows, then transparent ones from far to
 * near. Each batch refers to a run in one shared instance array, through which the tests reach
 * matrices and tints. Every test starts from a camera behind and above the origin, looking forward
 * and down.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Device.h"
#include "engine/core/PrimitiveMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawPlan.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine::test
{
namespace
{
// Planning needs no graphics context: these run anywhere.
class DrawPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Device::SetScreenSize(720, 1280);
        camera = AddCamera({0, 10, -20});
        camera->GetTransform().SetEulerAngles({25, 0, 0});
    }
    World world;
    Camera* camera = nullptr;
    // One plan can be built repeatedly; a build replaces the former contents.
    DrawPlan plan;
};

TEST_F(DrawPlanTest, ThreeHundredPropsOfTenKindsMakeTenBatches)
{
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    for (int k = 0; k < 5; ++k)
        meshes.push_back(std::make_shared<Mesh>(PrimitiveMesh::Box({1.0f + static_cast<float>(k) * 0.1f, 1, 1})));
    for (int k = 0; k < 2; ++k)
        materials.push_back(ColorMaterial("Lit", {static_cast<float>(k), 0.5f, 0.5f, 1}));
    // Mesh and material change from prop to prop: i % 5 picks the mesh and (i / 5) % 2 the
    // material, so props 0 to 9 cover all ten pairs and each pair occurs 30 times. Ten batches are
    // reached only by gathering props that were not added next to each other.
    for (int i = 0; i < 300; ++i)
        AddDrawn("Prop", meshes[static_cast<std::size_t>(i % 5)], materials[static_cast<std::size_t>((i / 5) % 2)],
                 {static_cast<float>(i % 20) * 0.5f - 5.0f, 0.5f, static_cast<float>(i / 20)});
    plan.Build(*camera, world);
    EXPECT_EQ(plan.GetBatches().size(), 10u);
    EXPECT_EQ(plan.GetInstances().size(), 300u);
    std::uint32_t total = 0;
    for (const DrawPlan::Batch& batch : plan.GetBatches())
    {
        // Batches must cover the instance array without gaps or overlap, each starting where the
        // previous one ended.
        EXPECT_EQ(batch.firstInstance, total);
        total += batch.instanceCount;
    }
    EXPECT_EQ(total, 300u);

    // With batching turned off the same props give one batch apiece.
    plan.Build(*camera, world, false);
    EXPECT_EQ(plan.GetBatches().size(), 300u);
}

TEST_F(DrawPlanTest, MaskedLayersAndObjectsOutsideTheViewAreLeftOut)
{
    auto box = std::make_shared<Mesh>(PrimitiveMesh::Box());
    auto material = ColorMaterial("Lit", glm::vec4(1));
    AddDrawn("Seen", box, material, {0, 0, 0});
    AddDrawn("Wall", box, material, {1, 0, 0}, 10);
    AddDrawn("Behind", box, material, {0, 10, -40});
    AddDrawn("FarLeft", box, material, {-500, 0, 0});
    SceneObject* hidden = AddDrawn("Hidden", box, material, {2, 0, 0});
    hidden->SetActive(false);
    // Clears the bit for layer 10 and keeps the others, which hides "Wall" although it stands in
    // view.
    camera->cullingMask = ~(1u << 10);
    plan.Build(*camera, world);
    EXPECT_EQ(plan.GetInstances().size(), 1u);
    // Four of the five objects are left out, but the culled count is three.
    EXPECT_EQ(plan.GetCulledCount(), 3);
}

TEST_F(DrawPlanTest, TransparentObjectsComeAfterOpaqueOnesFarthestFirst)
{
    auto box = std::make_shared<Mesh>(PrimitiveMesh::Box());
    auto glass = ColorMaterial("Sprite", {1, 1, 1, 0.5f});
    auto solid = ColorMaterial("Lit", glm::vec4(1));
    AddDrawn("Near", box, glass, {0, 0, 0});
    AddDrawn("Far", box, glass, {0, 0, 30});
    AddDrawn("Solid", box, solid, {0, 0, 10});
    SceneObject* faded = AddDrawn("Faded", box, solid, {0, 0, 20});
    faded->GetComponent<MeshRenderer>()->SetAnimatedAlpha(0.3f); // an opaque material fading out blends too
    plan.Build(*camera, world);
    const auto& batches = plan.GetBatches();
    // "Near" and "Far" share mesh and material yet stay apart, because "Faded" lies between them
    // and merging would break the back-to-front order.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_FALSE(batches[0].transparent);
    EXPECT_EQ(batches[0].material, solid.get());
    EXPECT_TRUE(batches[1].transparent);
    // Column 3 of the model matrix holds the translation, so this reads the world z of a batch's
    // first instance.
    const auto z = [&](std::size_t i) { return plan.GetInstances()[batches[i].firstInstance].model[3].z; };
    EXPECT_FLOAT_EQ(z(1), 30.0f);
    EXPECT_FLOAT_EQ(z(2), 20.0f);
    EXPECT_FLOAT_EQ(z(3), 0.0f);
    // The faded alpha travels in the instance tint, leaving the material shared with "Solid"
    // unchanged.
    EXPECT_FLOAT_EQ(plan.GetInstances()[batches[2].firstInstance].tint.a, 0.3f);
}

TEST_F(DrawPlanTest, LitObjectsOnOrAboveTheGroundGetOneBatchOfBlobShadows)
{
    auto box = std::make_shared<Mesh>(PrimitiveMesh::Box());
    auto lit = ColorMaterial("Lit", glm::vec4(1));
    AddDrawn("Resting", box, lit, {0, 0.5f, 0});
    AddDrawn("Lifted", box, lit, {2, 2.5f, 0});
    AddDrawn("Falling", box, lit, {-2, -0.6f, 0}); // sinking into the hole: no shadow
    AddDrawn("Sky", box, lit, {4, 20, 0});        // too high
    AddDrawn("Flat", box, ColorMaterial("Unlit", glm::vec4(1)), {-4, 0.5f, 0});
    SceneObject* glass = AddDrawn("Glass", box, ColorMaterial("Sprite", glm::vec4(1)), {0, 0.5f, 4});
    (void)glass;
    // Lit and at resting height, so it would get a shadow if castShadows were left on.
    SceneObject* quiet = AddDrawn("Quiet", box, lit, {1, 0.5f, 3});
    quiet->GetComponent<MeshRenderer>()->castShadows = false;
    plan.Build(*camera, world, true, DrawPlan::Shadows::Blobs);
    const auto& batches = plan.GetBatches();
    // Lit boxes, unlit box, shadows, glass.
    ASSERT_EQ(batches.size(), 4u);
    const DrawPlan::Batch& shadows = batches[2];
    EXPECT_EQ(shadows.material->GetShader()->GetName(), "BlobShadow");
    EXPECT_TRUE(shadows.shadows);
    EXPECT_FALSE(batches[0].shadows);
    // "Resting" and "Lifted" remain; the others fail on height, on their shader or on castShadows.
    ASSERT_EQ(shadows.instanceCount, 2u);
    const DrawPlan::Instance& resting = plan.GetInstances()[shadows.firstInstance];
    const DrawPlan::Instance& lifted = plan.GetInstances()[shadows.firstInstance + 1];
    // Slightly above the ground, since a surface at exactly the same height would flicker against
    // it.
    EXPECT_NEAR(resting.model[3].y, 0.01f, 1e-5f);
    // The first entry of column 0 is the x scale: a one-unit box gets a blob 1.6 units wide.
    EXPECT_NEAR(resting.model[0].x, 1.6f, 1e-4f); // wider than the box
    EXPECT_GT(resting.tint.a, lifted.tint.a);     // fainter as the object rises
    EXPECT_TRUE(batches[3].transparent);
}

TEST_F(DrawPlanTest, BoundsComeFromTheVerticesEvenWhenNeverRecalculated)
{
    auto mesh = std::make_shared<Mesh>();
    // The vertices sit near x = 100 and the object at x = -100, so the triangle appears around the
    // origin, in view. Culling by the mesh's own empty bounds would test a point at x = -100 and
    // drop it.
    mesh->SetVertices({{100, 0, 0}, {100, 1, 0}, {101, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    AddDrawn("Moved", mesh, ColorMaterial("Unlit", glm::vec4(1)), {-100, 0, 0});
    EXPECT_EQ(mesh->GetBounds().extents, glm::vec3(0.0f)); // never recalculated
    plan.Build(*camera, world);
    EXPECT_EQ(plan.GetInstances().size(), 1u);
    // Midway between the smallest x of 100 and the largest of 101, in mesh space and taken from
    // the vertices.
    EXPECT_NEAR(plan.GetMeshBounds(*mesh).center.x, 100.5f, 1e-5f);
}

} // namespace
} // namespace engine::test
