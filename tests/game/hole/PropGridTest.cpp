#include <vector>

#include <gtest/gtest.h>

#include "game/hole/PropGrid.h"
#include "tests/game/hole/HoleFixture.h"

namespace game
{
namespace
{

class PropGridTest : public testing::HoleFixture
{
protected:
    PropGrid& MakeGrid(const std::vector<PropBehavior*>& props)
    {
        PropGrid* grid = engine::SceneObject::Create("Prop Grid")->AddComponent<PropGrid>();
        grid->Adopt(props);
        return *grid;
    }
};

// Radius 2.5 makes the reach limit 2.5² × 1.1 = 6.875 exactly, and 2.62202215² is exactly that in float.
constexpr float REACH_RADIUS = 2.5f;
constexpr float AT_LIMIT = 2.62202215f;

TEST_F(PropGridTest, WakesWhatIsWithinReachAcrossCellBordersAndNothingElse)
{
    PlayerBehavior::SetRadius(REACH_RADIUS);
    // The hole sits just inside a cell's corner, so its reach spills into the three neighbouring cells.
    const glm::vec3 hole(PropGrid::CELL_SIZE * 2.0f + 0.1f, 0.0f, PropGrid::CELL_SIZE + 0.1f);
    PlaceHole(hole);
    const Prop crate = Crate();
    std::vector<PropBehavior*> near = {
        Spawn(crate, hole + glm::vec3(-2.0f, 0.0f, 0.0f)),       // the cell to the left
        Spawn(crate, hole + glm::vec3(0.0f, 0.0f, -2.5f)),       // the cell behind
        Spawn(crate, hole + glm::vec3(-1.7f, 0.0f, -1.7f)),      // the diagonal cell
        Spawn(crate, hole + glm::vec3(AT_LIMIT - 0.001f, 0.0f, 0.0f)),
    };
    std::vector<PropBehavior*> far = {
        Spawn(crate, hole + glm::vec3(AT_LIMIT, 0.0f, 0.0f)),    // exactly at the limit stays frozen
        Spawn(crate, hole + glm::vec3(0.0f, 2.0f, 2.0f)),        // near on the ground, too far in 3-D
        Spawn(crate, hole + glm::vec3(30.0f, 0.0f, 30.0f)),
    };
    std::vector<PropBehavior*> all = near;
    all.insert(all.end(), far.begin(), far.end());
    PropGrid& grid = MakeGrid(all);
    EXPECT_EQ(grid.FrozenCount(), all.size());
    RunFrames(2);

    for (PropBehavior* prop : near)
        EXPECT_TRUE(prop->IsActive()) << prop->GetTransform().GetPosition().x;
    for (PropBehavior* prop : far)
        EXPECT_FALSE(prop->IsActive()) << prop->GetTransform().GetPosition().x;
    EXPECT_EQ(grid.FrozenCount(), far.size());
    EXPECT_EQ(grid.AwakeCount(), near.size());
}

TEST_F(PropGridTest, APropBackInPlaceWaitsInTheGridAgainAndAwakePropsAreStillSwallowed)
{
    PlayerBehavior::SetRadius(REACH_RADIUS);
    PlaceHole(glm::vec3(0.0f));
    std::vector<PropBehavior*> eaten;
    // Authored below the swallow height: it wakes on the first frame and is swallowed on the next.
    PropBehavior* sunk = Spawn(Crate(), glm::vec3(0.5f, -1.0f, 0.0f), &eaten);
    PropBehavior* resting = Spawn(Crate(), glm::vec3(-1.0f, 0.0f, 0.0f));
    PropGrid& grid = MakeGrid({sunk, resting});
    RunFrames(3);
    ASSERT_EQ(eaten.size(), 1u);
    EXPECT_TRUE(sunk->IsEaten());
    EXPECT_TRUE(resting->IsActive());

    // The hole goes away; the props are put back (a replay): they are frozen and wait in the grid.
    PlaceHole(glm::vec3(40.0f, 0.0f, 40.0f));
    RunFrames(70); // the swallowed one hides a second later
    sunk->ResetPosition();
    sunk->GetSceneObject().SetActive(true);
    resting->ResetPosition();
    RunFrames(2);
    EXPECT_FALSE(sunk->IsActive());
    EXPECT_FALSE(resting->IsActive());
    EXPECT_EQ(grid.FrozenCount(), 2u);

    // Back over them: both wake again, and the sunk one is swallowed again.
    PlaceHole(glm::vec3(0.0f));
    RunFrames(3);
    EXPECT_TRUE(resting->IsActive());
    EXPECT_EQ(eaten.size(), 2u);
}

} // namespace
} // namespace game
