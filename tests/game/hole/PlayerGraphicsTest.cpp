/*
 * Checks the visible parts of the hole: the gradient baked for the pit walls, the scale that
 * follows the radius, and the energy bar's mesh. Graphics are spawned under the hole's object from
 * a test skin, and Init then applies the skin and the current radius. Later radius changes arrive
 * through PlayerBehavior::OnRadiusChanged, which is static, so the graphics must stop listening
 * when destroyed. The ring builder is tested alone on a bare mesh, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/ground/VoidMeshBehavior.h"
#include "game/hole/PlayerGraphics.h"
#include "game/meta/SkinTemplate.h"
#include "tests/game/hole/HoleFixture.h"

namespace game
{
namespace
{

class PlayerGraphicsTest : public testing::HoleFixture
{
protected:
    // The rim is yellow and the energy green, so a bar drawn in the rim's colour would fail the
    // colour check.
    static SkinTemplate RedToBlue()
    {
        SkinTemplate skin;
        skin.holeGradient.SetKeys({{0.0f, glm::vec3(1.0f, 0.0f, 0.0f)}, {1.0f, glm::vec3(0.0f, 0.0f, 1.0f)}},
                                  {{0.0f, 1.0f}, {1.0f, 1.0f}});
        skin.rimColor = glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
        skin.energyColor = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
        return skin;
    }
};

TEST_F(PlayerGraphicsTest, BakesTheGradientIntoTheWallsTexture)
{
    // The walls are reached through VoidMeshBehavior::instance below, so the ground is built
    // before the graphics hand over their texture.
    BuildGround(5);
    PlayerGraphics* graphics = PlayerGraphics::Spawn(RedToBlue(), holeObject);
    graphics->Init();

    const std::shared_ptr<engine::Texture>& texture = graphics->GetGradientTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 1);
    EXPECT_EQ(texture->GetHeight(), PlayerGraphics::GRADIENT_HEIGHT);
    EXPECT_EQ(texture->GetWrap(), engine::TextureWrap::Clamp);
    // Row 0 (the bottom) is the ramp's start, row 99 its end, row 33 a third of the way.
    EXPECT_EQ(texture->GetPixel(0, 0), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(texture->GetPixel(0, 99), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Row 33 of 0 to 99 lies at 33 / 99 = 1/3; the tolerance is one step of an 8-bit channel.
    EXPECT_NEAR(texture->GetPixel(0, 33).b, 1.0f / 3.0f, 1.0f / 255.0f);

    const auto& wallMaterial = VoidMeshBehavior::instance->GetMeshRenderer()->GetSharedMaterial();
    // Compares pointers: the walls must share the baked texture itself, not hold an equal copy.
    EXPECT_EQ(wallMaterial->GetTexture(VoidMeshBehavior::GRADIENT_PROPERTY), texture);
}

TEST_F(PlayerGraphicsTest, ScalesWithTheRadiusUntilDestroyed)
{
    // Set before the graphics exist, so the first check proves that Init reads the current radius,
    // 2 × 0.98 = 1.96, without waiting for a change.
    PlayerBehavior::SetRadius(2.0f);
    PlayerGraphics* graphics = PlayerGraphics::Spawn(RedToBlue(), holeObject);
    graphics->Init();
    EXPECT_FLOAT_EQ(graphics->GetTransform().GetLocalScale().y, 2.0f * 0.98f);
    PlayerBehavior::SetRadius(3.5f);
    EXPECT_FLOAT_EQ(graphics->GetTransform().GetLocalScale().x, 3.5f * 0.98f);
    EXPECT_EQ(&graphics->GetTransform().GetParent()->GetSceneObject(), holeObject);

    // Others may listen too, so the test looks for a drop of one and not for zero.
    const std::size_t listeners = PlayerBehavior::OnRadiusChanged.SubscriberCount();
    engine::SceneObject::Destroy(&graphics->GetSceneObject());
    RunFrames(1);
    EXPECT_EQ(PlayerBehavior::OnRadiusChanged.SubscriberCount(), listeners - 1);
    // One more announcement after the destruction, which must not reach the destroyed graphics.
    PlayerBehavior::SetRadius(1.0f);
}

TEST_F(PlayerGraphicsTest, TheEnergyBarGrowsWithItsFill)
{
    PlayerGraphics* graphics = PlayerGraphics::Spawn(RedToBlue(), holeObject);
    graphics->Init();
    EXPECT_TRUE(graphics->GetEnergyMesh()->GetVertices().empty());
    graphics->SetEnergy(0.5f);
    // The size is copied out because the next SetEnergy changes the same mesh.
    const std::size_t half = graphics->GetEnergyMesh()->GetVertices().size();
    graphics->SetEnergy(1.0f);
    const std::size_t full = graphics->GetEnergyMesh()->GetVertices().size();
    EXPECT_GT(half, 0u);
    EXPECT_GT(full, half);
    EXPECT_EQ(graphics->GetEnergyMesh()->GetColors().front(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

    // Hidden while there is nothing to grow into.
    graphics->SetEnergyActive(false);
    EXPECT_FALSE(graphics->IsEnergyActive());
    EXPECT_EQ(graphics->GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>().size(), 1u);
}

// A ring's faces look up: every triangle turns clockwise seen from above, the engine's front faces.
TEST(PlayerGraphicsRing, FacesLookUp)
{
    engine::Mesh ring;
    PlayerGraphics::BuildRing(ring, 1.0f, 1.2f, 0.75f, 16, glm::vec4(1.0f));
    const auto& v = ring.GetVertices();
    const auto& t = ring.GetTriangles();
    // 16 segments make a full turn, so 0.75 of one has 12, each of two triangles or 6 indices.
    ASSERT_EQ(t.size(), 12u * 6u);
    for (std::size_t i = 0; i < t.size(); i += 3)
    {
        // With x to the right and z forward, a clockwise triangle seen from above gives a cross
        // product pointing up; a flipped one would give a negative y.
        const glm::vec3 normal = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(normal.y, 0.0f) << "triangle " << i / 3;
    }
    // Three quarters of a turn from forward, clockwise seen from above, ends pointing left.
    EXPECT_NEAR(glm::distance(v[v.size() - 2], glm::vec3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

} // namespace
} // namespace game
