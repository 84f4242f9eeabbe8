#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/records/GameEvents.h"
#include "tests/game/SessionFixture.h"

namespace game
{
namespace
{

class FinishAutoplayTest : public testing::SessionFixture
{
};

// The autoplayer plays from a fresh install until it has cleared five levels. Every attempt ends in the
// finish, the level-complete page and one claim, and the announcements keep the economy of the flow:
// an attempt that swallowed everything shows 3 gems, its claim pays 3 or 9 gems and moves on with Money
// back to 0 and the three upgrades at their first stage; any other attempt shows the TempMoney it earned
// (1 when it swallowed nothing), its claim pays that or three times that into Money and replays the level.
TEST_F(FinishAutoplayTest, AutoplayClearsFiveLevelsAndEveryClaimKeepsTheEconomy)
{
    StartSession(true);
    // Five levels at least, and on until an attempt fell short and was replayed (a fresh player clears
    // the first levels at once; the later ones need upgrades bought with a replay's money).
    ASSERT_TRUE(RunUntil(
        [this] { return GameController::LevelId() >= 5 && Count("claimed") > Count("won"); }, 2500.0))
        << "reached level " << GameController::LevelId();
    RunSeconds(1.0);

    int level = 0;
    int tempMoney = 0;
    int money = 0;
    int collectedProps = 0;
    bool everything = false;
    bool rewardShown = false;
    std::string rewardCurrency;
    int rewardAmount = 0;
    int wins = 0;
    int replays = 0;
    int owedMoney = 0;
    bool resetPending = false;
    std::vector<std::string> resets;
    for (const GameEvents::Fields& event : session->GetEventLog()->Entries())
    {
        const std::string type = event["type"];
        if (type == "level_loaded")
        {
            EXPECT_EQ(event["level"], level);
            if (resetPending)
            {
                // Moving on put Money back to 0 and every upgrade back to its first stage.
                EXPECT_EQ(money, 0);
                std::sort(resets.begin(), resets.end());
                EXPECT_EQ(resets, (std::vector<std::string>{"HoleSize", "Income", "Timer"})) << "level " << level;
                resetPending = false;
            }
        }
        else if (type == "play_started")
        {
            tempMoney = 0;
            collectedProps = 0;
            everything = false;
        }
        else if (type == "prop_eaten")
        {
            tempMoney += event["amount"].get<int>();
            collectedProps += 1;
            everything = event["collected"] == event["maxPrice"];
        }
        else if (type == "finish_spawned")
        {
            EXPECT_EQ(event["collected"], collectedProps);
            EXPECT_EQ(everything, event["collected"] == event["props"]);
        }
        else if (type == "level_complete")
        {
            EXPECT_FALSE(rewardShown) << "a second reward before the claim, level " << level;
            rewardShown = true;
            rewardCurrency = event["currency"];
            rewardAmount = event["amount"];
            if (everything)
            {
                EXPECT_EQ(rewardCurrency, "Gems");
                EXPECT_EQ(rewardAmount, 3);
            }
            else
            {
                EXPECT_EQ(rewardCurrency, "Money");
                EXPECT_EQ(rewardAmount, collectedProps == 0 ? 1 : tempMoney);
            }
        }
        else if (type == "claimed")
        {
            ASSERT_TRUE(rewardShown) << "a claim without a reward, level " << level;
            rewardShown = false;
            EXPECT_EQ(event["currency"], rewardCurrency);
            const int paid = event["amount"];
            EXPECT_TRUE(paid == rewardAmount || paid == 3 * rewardAmount) << paid << " for " << rewardAmount;
            if (rewardCurrency == "Gems")
            {
                ++wins;
                ++level;
                resets.clear();
                resetPending = true;
            }
            else
            {
                ++replays;
                owedMoney = paid;
            }
        }
        else if (type == "currency" && event["currency"] == "Money")
        {
            if (owedMoney > 0)
            {
                // The money claim pays into Money at once, keeping what was there.
                EXPECT_EQ(event["difference"], owedMoney);
                EXPECT_EQ(event["amount"], money + owedMoney);
                owedMoney = 0;
            }
            money = event["amount"];
        }
        else if (type == "upgrade" && event["level"] == 0)
        {
            resets.push_back(event["upgrade"]);
        }
    }
    EXPECT_GE(wins, 5);
    EXPECT_GE(replays, 1) << "the run should have replayed a level at least once";
    EXPECT_EQ(Count("level_complete"), Count("claimed"));
    EXPECT_EQ(Count("finish_spawned"), Count("level_complete"));
    std::printf("autoplay: %d levels won, %d replays, %zu attempts, %.0f s of play\n", wins, replays,
                Count("finish_spawned"), session->GetWorld().GetGameTime());
}

} // namespace
} // namespace game
