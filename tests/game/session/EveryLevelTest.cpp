// Every shipped level can be won: with the three upgrades at their top stage the autoplayer swallows
// every prop of the level before its countdown runs out (no revive needed).
#include <string>

#include <gtest/gtest.h>

#include "gamekit/ui/LoadingScreen.h"
#include "gamekit/upgrades/BaseUpgrade.h"
#include "gamekit/upgrades/UpgradesController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelBehavior.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelDatabase.h"
#include "game/hole/PropBehavior.h"
#include "game/meta/UpgradeType.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

// The levels in data/Levels; each is one case below.
constexpr int SHIPPED_LEVELS = 60;

class EveryLevelTest : public testing::SessionFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(EveryLevelTest, TheAutoplayerWinsItWithTopUpgradesInsideItsTime)
{
    const int level = GetParam();
    StartSession(true);
    ASSERT_TRUE(RunUntil([] { return !gamekit::LoadingScreen::IsShown(); }, 3.0));
    // A level added to the data without a case here would go untested.
    ASSERT_EQ(static_cast<int>(LevelController::Database().levels.size()), SHIPPED_LEVELS);
    if (level > 0)
    {
        GameController::SetLevelId(level);
        LevelController::instance->LoadNextLevel(level);
    }
    for (UpgradeType type : {UpgradeType::HoleSize, UpgradeType::Timer, UpgradeType::Income})
    {
        gamekit::BaseUpgrade* upgrade = gamekit::UpgradesController::GetUpgrade(static_cast<int>(type));
        ASSERT_NE(upgrade, nullptr);
        while (!upgrade->IsMaxedOut())
            upgrade->UpgradeStage();
    }
    // Countdown plus the start, the win's 2.3 s and some slack.
    ASSERT_TRUE(RunUntil([this] { return Count("won") > 0 || Count("timer_completed") > 0; }, 120.0));
    if (Count("won") == 1u && Count("timer_completed") == 0u)
        return;
    // What was left, and where: tells an unreachable placement from a slow autoplayer.
    std::string left;
    for (const PropBehavior* prop : LevelController::LevelBehavior->prop)
    {
        if (!prop->GetSceneObject().IsActiveSelf())
            continue;
        const glm::vec3 p = prop->GetTransform().GetPosition();
        left += " " + prop->GetProp()->name + "@(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    }
    ADD_FAILURE() << "level " << level << ": " << LevelController::LevelBehavior->collectedPrice << " of "
                  << LevelController::LevelBehavior->maxPrice << " collected when time ran out; left:" << left;
}

std::string LevelName(const ::testing::TestParamInfo<int>& info)
{
    return "Level" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EveryLevelTest, ::testing::Range(0, SHIPPED_LEVELS), LevelName);

} // namespace
} // namespace game
