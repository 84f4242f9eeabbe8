/*
 * Runs whole sessions to check how a level is built, valued, paid out, replayed and rewarded.
 * Start creates the session, lets the test swap the level database or edit the saves, and only
 * then runs frames, because the first frame builds the level from whatever is in place. Made-up
 * levels reuse the shipped themes and props, so prop indices keep their meaning. Props are handed
 * straight to OnPropEaten, and the results are read from the level, the currencies and the event
 * log.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/tween/Tween.h"
#include "gamekit/tween/TweenSystem.h"
#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/upgrades/UpgradeSavableObject.h"
#include "game/records/LevelContext.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIGame.h"
#include "game/ground/GroundBehavior.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/IncomeUpgrade.h"
#include "game/meta/UpgradeFactory.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{
using gamekit::CurrenciesController;
using gamekit::CurrencyType;

class LevelBehaviorTest : public testing::SessionFixture
{
protected:
    // Starts the game; `customise` may change the level database and the saves before the first frame.
    template <class Customise>
    void Start(Customise customise)
    {
        StartSession();
        // The customise callback reaches the database through this instance, so it has to exist
        // before any frame has run.
        ASSERT_NE(LevelController::instance, nullptr);
        customise();
        RunFrames(2);
        // Touch works only once the loading screen has gone, so every test that plays depends on
        // this wait.
        ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    }
    void Start()
    {
        Start([] {});
    }

    // A zero direction is enough: holding the joystick is what starts play, not steering it.
    void Touch()
    {
        session->GetInput().HoldJoystick(glm::vec2(0.0f));
        RunFrames(1);
        session->GetInput().ReleaseJoystick();
        RunFrames(1);
        ASSERT_EQ(LevelController::State(), LevelState::Playing);
    }

    // Hides the fixture's Swallow, which takes an index. The prop is paid for before it is
    // deactivated, in the same order as there.
    static void Swallow(PropBehavior& prop)
    {
        LevelController::LevelBehavior->OnPropEaten(prop);
        prop.GetSceneObject().SetActive(false);
    }
};

// With the bonus of 2 the props pay 1+2, 1+2 and 2+2, 10 in all, while progress runs 1/4, 2/4, 4/4
// on the base costs alone.
TEST_F(LevelBehaviorTest, ProgressCountsBaseCostsWhileTheIncomeBonusIsPaidOnTop)
{
    Start([] {
        // A level of three props worth 1, 1 and 2 ("apple", "orange", "watermelon").
        const base::Result<> loaded = LevelController::instance->LoadDatabase();
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        // This refers into the database that the assignment below replaces, so it is not used
        // after that point.
        const LevelDatabase& shipped = *LevelController::instance->database;
        Level small = shipped.levels[0];
        small.props = {PropPlacement(0, {-2.0f, 0.0f, 2.0f}, {}), PropPlacement(1, {0.0f, 0.0f, 4.0f}, {}),
                       PropPlacement(2, {2.0f, 0.0f, 6.0f}, {})};
        auto assembled = LevelDatabase::Assemble(shipped.themes, shipped.props, {small}, {"small level"});
        ASSERT_TRUE(assembled.Ok()) << assembled.error;
        LevelController::instance->database = std::make_shared<const LevelDatabase>(std::move(*assembled.value));
        // Income stage 2 adds 2 to every prop.
        gamekit::SaveController::GetSaveObject<gamekit::UpgradeSavableObject>("Upgrade: 3").upgradeLevel = 2;
    });
    // Confirms that the saved stage was picked up; without it the sums below would be wrong for
    // another reason.
    ASSERT_EQ(UpgradeFactory::Income()->GetCurrentStage().additionalIncome, 2);
    LevelBehavior& level = *LevelController::LevelBehavior;
    ASSERT_EQ(level.prop.size(), 3u);
    // 1 + 1 + 2, without the bonus. Counting the bonus here would give 10 and change every
    // progress value.
    EXPECT_EQ(level.maxPrice, 4);
    Touch();

    Swallow(*level.prop[0]);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::TempMoney), 3);
    EXPECT_FLOAT_EQ(LevelController::uiGame->GetLevelProgress(), 0.25f);
    Swallow(*level.prop[1]);
    EXPECT_EQ(LevelController::State(), LevelState::Playing);
    Swallow(*level.prop[2]);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::TempMoney), 10);
    EXPECT_EQ(level.collectedPrice, 4);
    EXPECT_FLOAT_EQ(LevelController::uiGame->GetLevelProgress(), 1.0f);
    // No frame has run since the last swallow, so the win is decided inside OnPropEaten itself.
    EXPECT_EQ(LevelController::State(), LevelState::Won);
    const auto eaten = session->GetEventLog()->EntriesOf("prop_eaten");
    ASSERT_EQ(eaten.size(), 3u);
    EXPECT_EQ(eaten[2]["cost"], 2);
    // The base cost of 2 plus the bonus of 2, whereas "collected" is the running total of base
    // costs.
    EXPECT_EQ(eaten[2]["amount"], 4);
    EXPECT_EQ(eaten[2]["collected"], 4);
    EXPECT_EQ(eaten[2]["maxPrice"], 4);
}

TEST_F(LevelBehaviorTest, TheLevelGeometryComesFromThePlacementsAndTheSpawnPointFollowsTheHoleSize)
{
    Start();
    const Level& level = *LevelController::LevelData;
    // Computed afresh from the placements, so the context is compared with its source and not with
    // itself.
    const game::LevelBounds expected = game::LevelBounds::FromPlacements(level.props);
    EXPECT_FLOAT_EQ(LevelContext::Get().Bounds().minX, expected.minX);
    EXPECT_FLOAT_EQ(LevelContext::Get().Bounds().maxY, expected.maxY);
    EXPECT_FLOAT_EQ(LevelBehavior::LevelCenter.x, (expected.minX + expected.maxX) * 0.5f);
    EXPECT_FLOAT_EQ(LevelBehavior::LevelSize.y, expected.maxY - expected.minY);
    HoleSizeUpgrade& hole = *UpgradeFactory::HoleSize();
    const float before = hole.GetCurrentStage().holeRadius;
    const glm::vec3 spawn = LevelContext::Get().SpawnPosition();
    EXPECT_FLOAT_EQ(spawn.x, 0.0f);
    // The radius is subtracted as well as the gap, so the hole's edge and not its middle keeps the
    // distance. With minY at -5 and a radius of 1 the hole starts at -6 minus the gap.
    EXPECT_FLOAT_EQ(spawn.z, expected.minY - before - game::LevelBounds::SPAWN_GAP);

    hole.UpgradeStage(); // bought in the menu
    const float after = hole.GetCurrentStage().holeRadius;
    // No frame or reload lies between purchase and check, so the spawn point must follow the
    // current stage at once: a radius grown by 0.2 moves it 0.2 further out.
    EXPECT_NEAR(LevelContext::Get().SpawnPosition().z, spawn.z - (after - before), 1e-5f);
}

TEST_F(LevelBehaviorTest, TheGroundKeepsTheSizeOfTheFirstLevelOfTheRun)
{
    Start();
    const GroundBehavior* ground = LevelController::LevelBehavior->groundBehavior;
    ASSERT_NE(ground, nullptr);
    // A copy, so that the later comparison would notice a change made to the same ground object.
    const glm::vec2 size = ground->halfSize;
    GameController::NextLevel();
    // The next level's props arrive after a short delay, so checking at once would be too early.
    RunSeconds(0.5);
    EXPECT_EQ(LevelController::LevelData, &LevelController::Database().levels[1]);
    EXPECT_EQ(LevelController::LevelBehavior->groundBehavior, ground);
    EXPECT_EQ(ground->halfSize, size);
    // The new level's props exist and the old ones are gone.
    EXPECT_EQ(LevelController::LevelBehavior->prop.size(), LevelController::LevelData->props.size());
    // Searches the whole world and not the level's own list, so a prop left over from the previous
    // level would raise the count.
    EXPECT_EQ(session->GetWorld().FindComponents<PropBehavior>().size(), LevelController::LevelData->props.size());
}

TEST_F(LevelBehaviorTest, ARetryOfSixteenHundredPropsKillsEveryPropsTweensBeforeThePopIn)
{
    Start([] {
        // 1,600 apples on a 40 x 40 grid.
        const base::Result<> loaded = LevelController::instance->LoadDatabase();
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        const LevelDatabase& shipped = *LevelController::instance->database;
        Level large = shipped.levels[0];
        large.props.clear();
        for (int i = 0; i < 1600; ++i)
        {
            // The remainder gives the column and the integer division the row: prop 41 stands at x
            // -19, z -9, and the last one at x 19, z 29.
            large.props.emplace_back(0, glm::vec3(-20.0f + (i % 40), 0.0f, -10.0f + (i / 40)), glm::vec3(0.0f));
        }
        auto assembled = LevelDatabase::Assemble(shipped.themes, shipped.props, {large}, {"large level"});
        ASSERT_TRUE(assembled.Ok()) << assembled.error;
        LevelController::instance->database = std::make_shared<const LevelDatabase>(std::move(*assembled.value));
    });
    LevelBehavior& level = *LevelController::LevelBehavior;
    ASSERT_TRUE(RunUntil([&] { return level.IsBuilt(); }, 2.0));
    ASSERT_EQ(level.prop.size(), 1600u);
    // Every prop is still in some long tween of its own when the retry comes (a shrink that has not
    // quite ended, say), and a few were swallowed.
    for (PropBehavior* p : level.prop)
    {
        // Five seconds outlast the rest of the test, so these tweens can only disappear by being
        // killed. A survivor would make the count below 2 and pull the scale towards 0.5.
        gamekit::Tween::DoScale(p->GetTransform(), 0.5f, 5.0f);
    }
    // Hides 16 props, numbers 0 to 1500, which the retry has to show again.
    for (std::size_t i = 0; i < level.prop.size(); i += 100)
    {
        level.prop[i]->GetSceneObject().SetActive(false);
    }
    RunFrames(2);

    LevelController::ReplayLevel();
    // Three frames past the respawn delay: late enough for the pop-in to be queued, early enough
    // to catch it waiting.
    RunSeconds(LevelBehavior::RESPAWN_DELAY + 0.05);
    gamekit::TweenSystem& tweens = *gamekit::TweenSystem::Current();
    for (PropBehavior* p : level.prop)
    {
        // Only the pop-in is left, and it has not begun: the prop waits at scale 0.
        ASSERT_EQ(tweens.CountTweensOf(&p->GetSceneObject()), 1u) << p->GetSceneObject().GetName();
        ASSERT_EQ(p->GetTransform().GetLocalScale(), glm::vec3(0.0f));
        ASSERT_TRUE(p->GetSceneObject().IsActiveSelf());
    }
    RunSeconds(0.6);
    for (PropBehavior* p : level.prop)
    {
        ASSERT_EQ(tweens.CountTweensOf(&p->GetSceneObject()), 0u);
        // Compared exactly, so the pop-in must finish on its target and not merely near it.
        ASSERT_EQ(p->GetTransform().GetLocalScale(), glm::vec3(1.0f));
        ASSERT_EQ(p->GetTransform().GetPosition(), p->GetData().position);
    }
}

TEST_F(LevelBehaviorTest, ALargeLevelIsBuiltFourHundredPropsAFrameWithItsGeometryAndValueAtOnce)
{
    // Start would run frames and finish the build, so the bare session is used to catch the level
    // after its very first frame.
    StartSession();
    // 1,000 apples (cost 1) on a 40-wide grid.
    const base::Result<> loaded = LevelController::instance->LoadDatabase();
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const LevelDatabase& shipped = *LevelController::instance->database;
    Level large = shipped.levels[0];
    large.props.clear();
    for (int i = 0; i < 1000; ++i)
    {
        // 1,000 props fill 25 rows: the last has i % 40 = 39 and i / 40 = 24, which puts it at x
        // 19, z 19. Those are the maximum bounds expected below.
        large.props.emplace_back(0, glm::vec3(-20.0f + (i % 40), 0.0f, -5.0f + (i / 40)), glm::vec3(0.0f));
    }
    auto assembled = LevelDatabase::Assemble(shipped.themes, shipped.props, {large}, {"large level"});
    ASSERT_TRUE(assembled.Ok()) << assembled.error;
    LevelController::instance->database = std::make_shared<const LevelDatabase>(std::move(*assembled.value));
    // Read through the new pointer, since the old database may be gone after the assignment.
    const int32_t cost = LevelController::instance->database->props[0].cost;

    RunFrames(1);
    LevelBehavior& level = *LevelController::LevelBehavior;
    EXPECT_EQ(level.prop.size(), LevelBehavior::BUILD_BATCH);
    EXPECT_FALSE(level.IsBuilt());
    // The full value is known while 600 props are still to be built; otherwise eating the first
    // batch could look like finishing the level.
    EXPECT_EQ(level.maxPrice, 1000 * cost);
    EXPECT_FLOAT_EQ(LevelContext::Get().Bounds().maxX, 19.0f);
    EXPECT_FLOAT_EQ(LevelContext::Get().Bounds().maxY, 19.0f);
    // Six frames at most, where the remaining 600 props need two.
    ASSERT_TRUE(RunUntil([&] { return level.IsBuilt(); }, 0.1));
    ASSERT_EQ(level.prop.size(), 1000u);
    for (std::size_t i = 0; i < level.prop.size(); ++i)
    {
        // Batches must keep the placement order, so that prop i always belongs to placement i.
        ASSERT_EQ(level.prop[i]->GetData().position, LevelController::LevelData->props[i].position) << i;
    }
    EXPECT_EQ(session->GetWorld().FindComponents<PropBehavior>().size(), 1000u);
}

TEST_F(LevelBehaviorTest, TheRewardIsGemsForEverythingAndOtherwiseTheTempMoneyOrOne)
{
    struct Case
    {
        std::size_t collected;
        std::size_t total;
        int tempMoney;
        game::CurrencyType currency;
        int amount;
    };
    // The fallback of 1 depends on the number collected and not on the money: one worthless prop
    // pays 0, no prop at all pays 1. The gems likewise ignore the 120 earned.
    const Case cases[] = {
        {30, 30, 120, game::CurrencyType::Gems, 3},
        {29, 30, 120, game::CurrencyType::Money, 120},
        {1, 30, 0, game::CurrencyType::Money, 0}, // a prop worth nothing
        {0, 30, 0, game::CurrencyType::Money, 1},
    };
    for (const Case& c : cases)
    {
        // Neither -1 is a valid answer, so an output that RewardFor leaves unwritten shows up.
        int currency = -1;
        int amount = -1;
        LevelBehavior::RewardFor(c.collected, c.total, c.tempMoney, currency, amount);
        EXPECT_EQ(currency, static_cast<int>(c.currency)) << c.collected;
        EXPECT_EQ(amount, c.amount) << c.collected;
    }
}
} // namespace
} // namespace game
