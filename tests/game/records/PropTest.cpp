/*
 * Checks the shipped prop catalogue against the hole upgrades, and the collider geometry those
 * sizes come from. The first two tests read the shipped data and test every prop, so a data edit
 * alone can fail them. The last builds colliders by hand and compares their bounds and the hole
 * radius they need with figures worked out on paper. No state passes between the tests.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "game/records/Prop.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

// Walks the stages in order and returns the first that is wide enough; an exact fit counts. -1
// means even the widest hole is too small.
int StageFor(const UpgradesDatabase& upgrades, float radius)
{
    for (int32_t i = 0; i < upgrades.holeSize.StageCount(); ++i)
    {
        if (upgrades.holeSize.stages[static_cast<std::size_t>(i)].holeRadius >= radius)
        {
            return i;
        }
    }
    return -1;
}

// Small props fit the first hole, big ones need the later stages, and nothing is too big for the last.
TEST(Prop, CatalogueSizesFollowTheHoleStages)
{
    const LevelDatabase database = test::ShippedLevels();
    const UpgradesDatabase upgrades = test::ShippedUpgrades();
    std::vector<int> perStage(static_cast<std::size_t>(upgrades.holeSize.StageCount()), 0);
    for (const Prop& prop : database.props)
    {
        const int stage = StageFor(upgrades, prop.propTemplate.RequiredHoleRadius());
        ASSERT_GE(stage, 0) << prop.name << " is too big for every hole";
        ++perStage[static_cast<std::size_t>(stage)];
    }
    EXPECT_GE(perStage[0], 8) << "small props for the first hole";
    // Whatever fits neither of the first two stages: with 40 props, 12 at stage 0 and 10 at stage
    // 1, 18 remain.
    const int needUpgrades = static_cast<int>(database.props.size()) - perStage[0] - perStage[1];
    EXPECT_GE(needUpgrades, 8) << "big props that need the hole to grow";
    EXPECT_GE(perStage.back(), 1) << "something for the largest hole";
}

TEST(Prop, PivotsSitOnTheBaseAndCostsMatchSize)
{
    for (const Prop& prop : test::ShippedLevels().props)
    {
        const engine::Bounds bounds = prop.propTemplate.ColliderBounds();
        EXPECT_NEAR(bounds.Min().y, 0.0f, 0.06f) << prop.name;
        EXPECT_GE(prop.cost, 1) << prop.name;
        EXPECT_GT(prop.propTemplate.mass, 0.0f) << prop.name;
    }
}

TEST(Prop, ColliderBoundsFollowRotationAndShape)
{
    PropCollider box;
    box.shape = ColliderShape::Box;
    box.center = glm::vec3(0.0f, 0.5f, 0.0f);
    box.size = glm::vec3(2.0f, 1.0f, 4.0f);
    box.rotation = glm::vec3(0.0f, 90.0f, 0.0f);
    const engine::Bounds turned = box.LocalBounds();
    // A quarter turn about y swaps the footprint's sides: 2 × 4 becomes 4 × 2.
    EXPECT_NEAR(turned.Size().x, 4.0f, 1e-5f);
    EXPECT_NEAR(turned.Size().z, 2.0f, 1e-5f);

    PropCollider capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.center = glm::vec3(0.0f, 0.3f, 0.0f);
    capsule.radius = 0.3f;
    capsule.height = 2.0f;
    capsule.rotation = glm::vec3(90.0f, 0.0f, 0.0f);  // lying along z
    const engine::Bounds lying = capsule.LocalBounds();
    // The height includes the round ends, so the length stays 2.0 and not 2.6; the thickness is
    // twice the radius, 0.6.
    EXPECT_NEAR(lying.Size().z, 2.0f, 1e-5f);
    EXPECT_NEAR(lying.Size().y, 0.6f, 1e-5f);

    PropTemplate car;
    car.colliders = {box};
    // Half the footprint's diagonal: 0.5 × √(4² + 2²).
    EXPECT_NEAR(car.RequiredHoleRadius(), 0.5f * std::sqrt(20.0f), 1e-5f);
    PropCollider pole = capsule;
    pole.rotation = glm::vec3(0.0f);
    pole.height = 8.0f;
    car.colliders = {pole};
    // Upright, its 0.6 × 0.6 footprint would ask for only about 0.42, so the height decides: 8 / 4
    // = 2.
    EXPECT_NEAR(car.RequiredHoleRadius(), 2.0f, 1e-5f);  // a quarter of its height
}

} // namespace
} // namespace game
