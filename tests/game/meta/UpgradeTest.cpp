/*
 * Checks how the packaged upgrades take up their stored levels and climb their stages. Register
 * loads them, writes a level into each save object and only then initialises the registry, which
 * attaches the saves; UpgradeFactory's accessors give the upgrades to the tests afterwards.
 */
#include <memory>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "gamekit/upgrades/UpgradeSavableObject.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "game/meta/HoleSizeUpgrade.h"
#include "game/meta/IncomeUpgrade.h"
#include "game/meta/TimerUpgrade.h"
#include "game/meta/UpgradeFactory.h"
#include "tests/game/GameFixture.h"

namespace game
{
namespace
{
class UpgradeTest : public testing::GameFixture
{
protected:
    // Registers the packaged upgrades with the given stored levels of hole size, timer and income.
    void Register(int holeLevel, int timerLevel, int incomeLevel)
    {
        auto loaded = UpgradeFactory::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        // The order must match that of the loaded list: hole size, timer, income.
        const int levels[] = {holeLevel, timerLevel, incomeLevel};
        for (int i = 0; i < 3; ++i)
        {
            const auto& upgrade = (*loaded.value)[static_cast<std::size_t>(i)];
            gamekit::SaveController::GetSaveObject<gamekit::UpgradeSavableObject>(upgrade->SaveName()).upgradeLevel =
                levels[i];
        }
        gamekit::UpgradesController::SetDatabase(*loaded.value);
        // Comes after the stored levels are written, since attaching a save is when its level is
        // checked.
        registry.Init();
    }
    gamekit::UpgradesController registry;
};

TEST_F(UpgradeTest, AStoredLevelOutsideTheLadderIsClampedOnceWhenTheSaveIsAttached)
{
    base::LogCapture log;
    // One level above the ladder, one below it and one inside, so a single registration covers all
    // three cases.
    Register(99, -3, 2);
    HoleSizeUpgrade* hole = UpgradeFactory::HoleSize();
    TimerUpgrade* timer = UpgradeFactory::Timer();
    IncomeUpgrade* income = UpgradeFactory::Income();
    ASSERT_TRUE(hole && timer && income);
    EXPECT_TRUE(log.Contains("[Perks]: Perk level is out of range!"));

    // Above the ladder: the last stage, maxed out, nothing next.
    EXPECT_EQ(hole->GetUpgradeLevel(), hole->GetStageCount() - 1);
    EXPECT_TRUE(hole->IsMaxedOut());
    EXPECT_EQ(hole->GetNextStage(), nullptr);
    EXPECT_FLOAT_EQ(hole->GetCurrentStage().holeRadius, hole->Upgrades().back().holeRadius);
    // Below it: the first stage, never the top one.
    EXPECT_EQ(timer->GetUpgradeLevel(), 0);
    EXPECT_EQ(timer->GetNextStage(), timer->GetStage(1));
    // Inside it: untouched.
    EXPECT_EQ(income->GetUpgradeLevel(), 2);

    // Emptying the log first shows that reading the stage again gives no second warning: the
    // clamped level was kept.
    log.Clear();
    EXPECT_EQ(hole->GetCurrentStage().holeRadius, hole->Upgrades().back().holeRadius);
    EXPECT_FALSE(log.Contains("out of range"));
}

TEST_F(UpgradeTest, UpgradeStageStopsAtTheLastStageAndResetAlwaysAnnounces)
{
    Register(0, 0, 0);
    IncomeUpgrade* income = UpgradeFactory::Income();
    ASSERT_NE(income, nullptr);
    int raised = 0;
    const auto id = income->OnUpgraded.Subscribe([&] { ++raised; });
    income->ResetUpgrade(); // already at stage 0
    EXPECT_EQ(raised, 1);
    // Runs past the end on purpose. With 5 stages, 8 calls make 4 real steps; with the reset
    // before them that is 5 announcements, the stage count.
    for (int i = 0; i < income->GetStageCount() + 3; ++i)
    {
        income->UpgradeStage();
    }
    EXPECT_EQ(income->GetUpgradeLevel(), income->GetStageCount() - 1);
    EXPECT_EQ(raised, income->GetStageCount()); // one per real step, none past the end
    // The handler refers to the local counter, so it must not outlive this test.
    income->OnUpgraded.Unsubscribe(id);
}

TEST_F(UpgradeTest, TheHoleSizeUpgradeCarriesItsTransition)
{
    Register(0, 0, 0);
    HoleSizeUpgrade* hole = UpgradeFactory::HoleSize();
    ASSERT_NE(hole, nullptr);
    EXPECT_GT(hole->TransitionDuration(), 0.0f);
    EXPECT_EQ(UpgradeFactory::EaseFromName("BackOut"), gamekit::Ease::BackOut);
    // An unknown name falls back to Linear and is not an error.
    EXPECT_EQ(UpgradeFactory::EaseFromName("nonsense"), gamekit::Ease::Linear);
    EXPECT_EQ(hole->Type(), UpgradeType::HoleSize);
    EXPECT_EQ(hole->upgradeType, 1);
}
} // namespace
} // namespace game
