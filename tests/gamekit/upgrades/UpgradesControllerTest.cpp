/*
 * Checks UpgradesController, which makes the upgrades of a static database available by type key,
 * and the stage level each upgrade keeps in the save. The fixture builds a three-stage and a
 * one-stage upgrade and initialises the save before the registry. The tests then look upgrades up,
 * climb and reset stages, and reload levels through a new save session.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

// An upgrade with a ladder of stage seconds, as the game's timer upgrade has.
class SecondsUpgrade : public BaseUpgrade
{
public:
    // The type belongs to the base class, so it is set in the body and not in the initialiser
    // list.
    SecondsUpgrade(int type, std::vector<float> ladder) : seconds(std::move(ladder)) { upgradeType = type; }
    int GetStageCount() const override { return static_cast<int>(seconds.size()); }
    // The level is used directly as an index, so the ladder must not be empty and the level must
    // stay below the stage count. Level 1 of {20, 25, 30} gives 25.
    float CurrentSeconds() const { return seconds[static_cast<std::size_t>(GetUpgradeLevel())]; }
    std::vector<float> seconds;
};

class UpgradesControllerTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        GamekitFixture::SetUp();
        SaveController::Release();
        // The order matters: levels live in save records, so the save must be up, and the database
        // set, before the registry's Init connects them.
        SaveController::Init(true, false, -1.0f);
        timer = std::make_shared<SecondsUpgrade>(2, std::vector<float>{20.0f, 25.0f, 30.0f});
        single = std::make_shared<SecondsUpgrade>(3, std::vector<float>{1.0f});
        UpgradesController::SetDatabase({timer, single});
        registry = engine::SceneObject::Create("Script Holder")->AddComponent<UpgradesController>();
        registry->Init();
    }
    void TearDown() override
    {
        // The database is static and would carry this test's upgrades into the next one.
        UpgradesController::SetDatabase({});
        SaveController::Release();
        GamekitFixture::TearDown();
    }
    std::shared_ptr<SecondsUpgrade> timer;
    std::shared_ptr<SecondsUpgrade> single;
    UpgradesController* registry = nullptr;
};

TEST_F(UpgradesControllerTest, FindsUpgradesByTypeKey)
{
    EXPECT_EQ(UpgradesController::GetUpgrade(2), timer.get());
    EXPECT_EQ((UpgradesController::GetUpgrade<SecondsUpgrade>(3)), single.get());
    base::LogCapture log;
    EXPECT_EQ(UpgradesController::GetUpgrade(1), nullptr);
    EXPECT_TRUE(log.Contains("no upgrade of type 1"));
}

TEST_F(UpgradesControllerTest, UpgradingStopsAtTheLastStageAndResetAlwaysAnnounces)
{
    int raised = 0;
    engine::Subscription counting(timer->OnUpgraded, [&] { ++raised; });
    timer->UpgradeStage();
    timer->UpgradeStage();
    EXPECT_TRUE(timer->IsMaxedOut());
    timer->UpgradeStage(); // at the last stage: nothing, and no event
    EXPECT_EQ(timer->GetUpgradeLevel(), 2);
    // Three calls, two events: 0 to 1 and 1 to 2. The two resets below bring the count to 4.
    EXPECT_EQ(raised, 2);
    timer->ResetUpgrade();
    timer->ResetUpgrade(); // already at stage 0: still announced
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(timer->GetUpgradeLevel(), 0);
    EXPECT_TRUE(single->IsMaxedOut()); // one stage: maxed out from the start
}

TEST_F(UpgradesControllerTest, LevelsArePersisted)
{
    timer->UpgradeStage();
    SaveController::Save();
    SaveController::Release();
    // With the save released the level reads 0. It takes both the save's Init and the registry's
    // Init to bring the stored 1 back.
    EXPECT_EQ(timer->GetUpgradeLevel(), 0);
    SaveController::Init(true, false, -1.0f);
    registry->Init();
    EXPECT_EQ(timer->GetUpgradeLevel(), 1);
    EXPECT_FLOAT_EQ(timer->CurrentSeconds(), 25.0f);
}

TEST_F(UpgradesControllerTest, ADuplicateTypeKeepsTheFirstUpgrade)
{
    auto twin = std::make_shared<SecondsUpgrade>(2, std::vector<float>{5.0f});
    UpgradesController::SetDatabase({timer, twin});
    base::LogCapture log;
    // The new list takes effect through Init, so the warning about type 2 appears here, and the
    // earlier entry in the list wins.
    registry->Init();
    EXPECT_TRUE(log.Contains("registered twice"));
    EXPECT_EQ(UpgradesController::GetUpgrade(2), timer.get());
}

} // namespace
} // namespace gamekit
