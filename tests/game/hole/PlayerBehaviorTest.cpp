/*
 * Checks how the hole's radius, top speed and energy bar follow the hole-size stages, and how it
 * moves under the joystick. The fixture installs a ladder of four stages and an empty wallet; a
 * test picks the bought stage, initialises the hole, then earns money, buys a stage or changes the
 * level state. The stage has to be set before the hole's Init, which reads it. Speed and bar
 * change at once, while the radius is tweened, so tests run time forward before reading it.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "game/records/LevelContext.h"
#include "game/ground/VoidMeshBehavior.h"
#include "engine/audio/AudioClip.h"
#include "game/hole/GrowthBurst.h"
#include "game/hole/PlayerGraphics.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/audio/HapticController.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/joystick/Joystick.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "tests/game/hole/HoleFixture.h"

namespace game
{
namespace
{

using gamekit::CurrenciesController;
using gamekit::CurrencyType;

HoleSizeUpgradeStage Stage(int price, float radius, float speed, float camera)
{
    HoleSizeUpgradeStage stage;
    stage.price = price;
    stage.holeRadius = radius;
    stage.maxSpeed = speed;
    stage.cameraOffsetMultiplier = camera;
    return stage;
}

// The hole with a small hole-size ladder of its own and the wallet.
class PlayerBehaviorTest : public testing::HoleFixture
{
protected:
    // Length of the radius tween in seconds; tests run slightly longer than this so that the tween
    // has ended when they read the radius.
    static constexpr float TRANSITION = 0.5f;

    // Leaves the hole added but not initialised, so that each test can choose the bought stage
    // first.
    void SetUp() override
    {
        HoleFixture::SetUp();
        UpgradeDefinition<HoleSizeUpgradeStage> ladder;
        ladder.upgradeType = UpgradeType::HoleSize;
        // Growing during play costs half the next stage's price, truncated: 5 gives 2, 9 gives 4
        // and 20 gives 10. The tests' sums of money are built on these three costs.
        ladder.stages = {Stage(0, 1.0f, 6.0f, 1.0f), Stage(5, 1.5f, 7.0f, 1.2f), Stage(9, 2.0f, 8.0f, 1.4f),
                         Stage(20, 2.6f, 9.0f, 1.6f)};
        upgrade = std::make_shared<HoleSizeUpgrade>(ladder, TRANSITION, gamekit::Ease::Linear);
        gamekit::UpgradesController::SetDatabase({upgrade});
        engine::SceneObject* holder = engine::SceneObject::Create("Script Holder");
        holder->AddComponent<gamekit::UpgradesController>()->Init();
        holder->AddComponent<CurrenciesController>()->Init();
        // Starts from an empty wallet, so that the amounts a test adds are all the hole has to
        // count.
        CurrenciesController::Set(CurrencyType::TempMoney, 0);
    }

    // Keys and the upgrade database are reached through static calls, so they are cleared here to
    // keep them from leaking into the next test.
    void TearDown() override
    {
        engine::Input::Reset();
        gamekit::UpgradesController::SetDatabase({});
        HoleFixture::TearDown();
    }

    // Init as the first level load does it, then one frame so the hole listens to the wallet.
    void InitHole()
    {
        hole->Init();
        RunFrames(1);
    }

    std::shared_ptr<HoleSizeUpgrade> upgrade;
};

TEST_F(PlayerBehaviorTest, InitTakesTheSpawnPointAndTheCurrentStage)
{
    upgrade->SetUpgradeLevel(1);
    base::LogCapture log;
    hole->Init();
    EXPECT_EQ(holeObject->GetTransform().GetPosition(), LevelContext::Get().SpawnPosition());
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 1.5f);
    EXPECT_FLOAT_EQ(PlayerBehavior::RadiusSqr, 2.25f);
    EXPECT_FLOAT_EQ(hole->maxSpeed, 7.0f);
    // Five times the top speed, 5 × 7 = 35, just as the first stage has 30 for a speed of 6. Full
    // speed therefore takes 0.2 s at either stage.
    EXPECT_FLOAT_EQ(hole->acceleration, 35.0f);
    EXPECT_TRUE(log.Contains("maxSpeed========7"));
    ASSERT_NE(hole->graphics, nullptr);
    EXPECT_TRUE(hole->canExpand);
    EXPECT_TRUE(hole->graphics->IsEnergyActive());
    // One above the bought stage 1: the stage the energy bar is filling towards.
    EXPECT_EQ(hole->nextEnergyStage, 2);
    EXPECT_FLOAT_EQ(hole->expandCost, 4.0f); // 9 / 2, truncated
}

TEST_F(PlayerBehaviorTest, EarningHalfTheNextPriceGrowsTheHoleAndKeepsTheSurplus)
{
    InitHole();
    ASSERT_FLOAT_EQ(hole->expandCost, 2.0f); // the next stage's price 5, halved and truncated

    // 3 earned against a cost of 2 grows the hole once and carries 1 over. The next cost is 9 / 2
    // = 4, so the bar stands at 1 / 4 = 0.25.
    CurrenciesController::Add(CurrencyType::TempMoney, 3);
    EXPECT_FLOAT_EQ(hole->collectedCost, 1.0f);
    EXPECT_EQ(hole->nextEnergyStage, 2);
    EXPECT_FLOAT_EQ(hole->expandCost, 4.0f);
    EXPECT_FLOAT_EQ(hole->graphics->GetEnergy(), 0.25f);
    // The top speed is already that of the new stage, although the radius has yet to be tweened.
    EXPECT_FLOAT_EQ(hole->maxSpeed, 7.0f);
    RunSeconds(TRANSITION + 0.05);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 1.5f);
    // Growth during play never touches the bought stage.
    EXPECT_EQ(upgrade->GetUpgradeLevel(), 0);

    // Below the cost the bar fills; the rest grows again.
    CurrenciesController::Add(CurrencyType::TempMoney, 2);
    // The 1 carried over plus 2 makes 3 of 4.
    EXPECT_FLOAT_EQ(hole->graphics->GetEnergy(), 0.75f);
    // Brings the sum to exactly 4: meeting the cost is enough to grow, and nothing is left over.
    CurrenciesController::Add(CurrencyType::TempMoney, 1);
    EXPECT_FLOAT_EQ(hole->collectedCost, 0.0f);
    RunSeconds(TRANSITION + 0.05);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 2.0f);
}

// A growth is seen, heard and felt: a pulse on the new rim and a ring of sparks round the hole that go by
// themselves, a sound that rises with every stage, and a buzz.
TEST_F(PlayerBehaviorTest, EachGrowthPulsesTheRimThrowsSparksAndSoundsHigher)
{
    gamekit::AudioController::RegisterSound(GrowthBurst::SOUND, "Sounds/Upgrade");
    std::vector<float> pitches;
    int buzzes = 0;
    // Both subscriptions are declared after the variables they write to, so they are destroyed
    // first and no callback can outlive its target.
    const engine::Subscription sounds(gamekit::AudioController::OnSoundPlayed(),
                                      [&pitches](const engine::AudioClip&, float, float pitch) { pitches.push_back(pitch); });
    // Counts only buzzes of the growth's own length, so that a vibration of another length does
    // not add to the number.
    const engine::Subscription buzz(gamekit::HapticController::OnVibrated(),
                                    [&buzzes](int ms) { buzzes += ms == GrowthBurst::VIBRATION_MS ? 1 : 0; });
    InitHole();
    // Exactly the first cost, so the hole grows once with no surplus.
    CurrenciesController::Add(CurrencyType::TempMoney, 2);
    engine::SceneObject* burst = engine::SceneObject::Find("Growth Burst");
    ASSERT_NE(burst, nullptr);
    int sparks = 0;
    engine::SceneObject* pulse = nullptr;
    for (engine::Transform* child : burst->GetTransform().GetChildren())
    {
        engine::SceneObject& piece = child->GetSceneObject();
        sparks += piece.GetName() == "Spark" ? 1 : 0;
        pulse = piece.GetName() == "Pulse" ? &piece : pulse;
    }
    EXPECT_EQ(sparks, GrowthBurst::SPARKS);
    ASSERT_NE(pulse, nullptr);
    // The pulse is read partway through the show, while it still exists; once the burst is gone
    // the pointer must not be used.
    RunSeconds(0.25);
    EXPECT_GT(pulse->GetTransform().GetLocalScale().x, 1.5f) << "the pulse did not swell past the new rim";
    RunSeconds(1.0);
    EXPECT_EQ(engine::SceneObject::Find("Growth Burst"), nullptr) << "the burst outlived its show";

    // Exactly the second cost, 9 / 2 = 4, for a second growth one stage higher.
    CurrenciesController::Add(CurrencyType::TempMoney, 4);
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_GT(pitches[1], pitches[0]);
    EXPECT_EQ(buzzes, 2);
}

TEST_F(PlayerBehaviorTest, MoneyOutsidePlayOrTakenAwayNeverGrowsTheHole)
{
    InitHole();
    LevelContext::Edit().SetState(LevelState::Menu);
    // All three growths together cost 2 + 4 + 10 = 16, so 50 would show clearly if it were counted
    // outside play.
    CurrenciesController::Add(CurrencyType::TempMoney, 50);
    LevelContext::Edit().SetState(LevelState::Playing);
    // Play is on again here, so this tests that a falling balance is not taken for earnings.
    CurrenciesController::Set(CurrencyType::TempMoney, 0);
    CurrenciesController::Add(CurrencyType::Money, 50);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(hole->collectedCost, 0.0f);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 1.0f);
    EXPECT_EQ(hole->nextEnergyStage, 1);
}

TEST_F(PlayerBehaviorTest, GrowingIntoTheLastStageHidesTheEnergyBar)
{
    upgrade->SetUpgradeLevel(2);
    InitHole();
    ASSERT_TRUE(hole->canExpand);
    // Half of the last price, 20 / 2 = 10, reaches the last stage exactly.
    CurrenciesController::Add(CurrencyType::TempMoney, 10);
    EXPECT_FALSE(hole->canExpand);
    EXPECT_FALSE(hole->graphics->IsEnergyActive());
    RunSeconds(TRANSITION + 0.05);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 2.6f);

    // Nothing more to grow into: further money changes nothing.
    CurrenciesController::Add(CurrencyType::TempMoney, 100);
    RunSeconds(TRANSITION + 0.05);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 2.6f);
}

TEST_F(PlayerBehaviorTest, BuyingTheLastStageInTheMenuHidesTheBarAndGlidesBackToTheSpawnPoint)
{
    upgrade->SetUpgradeLevel(2);
    InitHole();
    LevelContext::Edit().SetState(LevelState::Menu);
    PlaceHole(glm::vec3(3.0f, 0.0f, 2.0f));
    // Unlike growth from earned money, this raises the bought stage itself. The hole takes over
    // the new speed and hides the bar at once; radius and position are read after the transition.
    upgrade->UpgradeStage();
    EXPECT_FALSE(hole->canExpand);
    EXPECT_FALSE(hole->graphics->IsEnergyActive());
    EXPECT_FLOAT_EQ(hole->maxSpeed, 9.0f);
    RunSeconds(TRANSITION + 0.1);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 2.6f);
    const glm::vec3 position = holeObject->GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(position, LevelContext::Get().SpawnPosition()), 0.0f, 1e-4f);
}

TEST_F(PlayerBehaviorTest, ANewRadiusTweenStopsTheRunningOne)
{
    InitHole();
    // The finish shrinks the hole over 1 s; the reset after it must win even though it is shorter.
    hole->MoveToStart();
    // Keeps the bought stage, so the target is the first stage's radius 1. A surviving finish
    // tween would end later and leave its own radius behind.
    hole->ResetPlayer(false);
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 1.0f);

    hole->DoRadius(3.0f, 1.0f);
    RunSeconds(0.5);
    // Replaces the tween halfway. The old one would have reached 3 at 1.0 s, and the check comes
    // at 1.5 s, so a tween that kept running would be noticed.
    hole->DoRadius(0.5f, 0.2f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 0.5f);
    EXPECT_FALSE(hole->radiusCase.IsActive());
}

TEST_F(PlayerBehaviorTest, EveryStepOfARadiusTweenIsAnnounced)
{
    InitHole();
    std::vector<float> announced;
    engine::Subscription listening(PlayerBehavior::OnRadiusChanged,
                                   [&](float value) { announced.push_back(value); });
    hole->DoRadius(2.0f, 0.25f);
    RunSeconds(0.5);
    ASSERT_GE(announced.size(), 10u);
    EXPECT_FLOAT_EQ(announced.back(), 2.0f);
    // From 1 up to 2 the values may only rise; a step back would mean an overshoot or a second
    // tween interfering.
    EXPECT_TRUE(std::is_sorted(announced.begin(), announced.end()));
    // The graphics follow the radius through a fixed factor, so they must end at the size for
    // radius 2.
    EXPECT_FLOAT_EQ(hole->graphics->GetTransform().GetLocalScale().x,
                    2.0f * PlayerGraphics::SCALE_PER_RADIUS);
}

TEST_F(PlayerBehaviorTest, MoveToStartGlidesToTheSpawnPointWithTheFinishRadius)
{
    InitHole();
    PlaceHole(glm::vec3(4.0f, 0.0f, 5.0f));
    hole->MoveToStart();
    RunSeconds(1.1);
    EXPECT_NEAR(glm::distance(holeObject->GetTransform().GetPosition(), LevelContext::Get().SpawnPosition()),
                0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, PlayerBehavior::FINISH_RADIUS);
}

TEST_F(PlayerBehaviorTest, ACompleteResetReturnsToTheFirstStage)
{
    upgrade->SetUpgradeLevel(3);
    InitHole();
    ASSERT_FALSE(hole->canExpand);
    // Passing true also takes the bought stage back to 0, so cost and speed are those of the first
    // stage again: 5 / 2 = 2 and 6.
    hole->ResetPlayer(true);
    EXPECT_EQ(upgrade->GetUpgradeLevel(), 0);
    EXPECT_TRUE(hole->canExpand);
    EXPECT_TRUE(hole->graphics->IsEnergyActive());
    EXPECT_FLOAT_EQ(hole->expandCost, 2.0f);
    EXPECT_FLOAT_EQ(hole->maxSpeed, 6.0f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(PlayerBehavior::radius, 1.0f);
}

class PlayerMovementTest : public PlayerBehaviorTest
{
protected:
    // The hole is moved to the origin only after its Init, which would otherwise put it back at
    // the spawn point.
    void SetUp() override
    {
        PlayerBehaviorTest::SetUp();
        engine::SceneObject::Create("Joystick")->AddComponent<gamekit::Joystick>();
        InitHole();
        PlaceHole(glm::vec3(0.0f));
    }
    void Hold(engine::Key key) { engine::Input::InjectKeyDown(key); }
    void Let(engine::Key key) { engine::Input::InjectKeyUp(key); }
    glm::vec3 Where() const { return holeObject->GetTransform().GetPosition(); }
};

TEST_F(PlayerMovementTest, AcceleratesFromRestAlongTheJoystickAndStopsWhenReleased)
{
    // The joystick reads the keys after the hole has moved, so the hole follows one frame later.
    Hold(engine::Key::Up);
    RunFrames(2);
    EXPECT_TRUE(PlayerBehavior::IsMoving);
    RunSeconds(0.5);
    // Top speed 6 reached after 0.2 s at 30 per second²: forward, nothing sideways.
    EXPECT_FLOAT_EQ(hole->speed, 6.0f);
    // Speeding up covers 0.5 × 30 × 0.2² = 0.6 and the other 0.3 s at speed 6 cover 1.8, about 2.4
    // in all, so 2 leaves some margin.
    EXPECT_GT(Where().z, 2.0f);
    EXPECT_NEAR(Where().x, 0.0f, 1e-6f);
    EXPECT_NEAR(PlayerBehavior::Velocity().z, 6.0f, 1e-3f);

    Let(engine::Key::Up);
    RunFrames(2);
    // Taken two frames after the release, because the hole also learns of that one frame late;
    // from here it must not slide at all.
    const glm::vec3 stopped = Where();
    RunSeconds(0.5);
    EXPECT_FALSE(PlayerBehavior::IsMoving);
    EXPECT_EQ(Where(), stopped);
    EXPECT_EQ(PlayerBehavior::Velocity(), glm::vec3(0.0f));

    // A new push starts from rest again.
    Hold(engine::Key::Right);
    RunFrames(2);
    // Two frames are too short to reach top speed, so 6 here would mean that the speed of the
    // earlier push had been kept.
    EXPECT_LT(hole->speed, 6.0f);
    EXPECT_GT(Where().x, stopped.x);
}

TEST_F(PlayerMovementTest, StaysInsideTheLevelAndMayBackUpToTheSpawnPoint)
{
    struct Case
    {
        engine::Key key;
        glm::vec3 end;
    };
    // Bounds ±10 in x and z; backwards the hole may go to minY − radius − 3 = −14.
    const Case cases[] = {
        {engine::Key::Right, {10.0f, 0.0f, 0.0f}},
        {engine::Key::Left, {-10.0f, 0.0f, 0.0f}},
        {engine::Key::Up, {0.0f, 0.0f, 10.0f}},
        {engine::Key::Down, {0.0f, 0.0f, -14.0f}},
    };
    for (const Case& c : cases)
    {
        PlaceHole(glm::vec3(0.0f));
        Hold(c.key);
        // At speed 6 this is enough for about 29 units, far more than the longest way of 14, so
        // the hole ends up pressed against the limit.
        RunSeconds(5.0);
        Let(c.key);
        // Lets the joystick read the release before the next case places the hole and presses
        // another key.
        RunFrames(1);
        EXPECT_NEAR(glm::distance(Where(), c.end), 0.0f, 1e-4f) << static_cast<int>(c.key);
    }
}

TEST_F(PlayerMovementTest, TheHoleOnlyMovesDuringPlay)
{
    LevelContext::Edit().SetState(LevelState::Menu);
    Hold(engine::Key::Up);
    // During play the same half second carries the hole more than 2 units, so standing still is
    // due to the level state.
    RunSeconds(0.5);
    EXPECT_EQ(Where(), glm::vec3(0.0f));
}

} // namespace
} // namespace game
