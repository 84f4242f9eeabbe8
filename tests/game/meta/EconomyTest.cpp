// The levels and the upgrade ladders together: what a player can earn pays for what the levels ask.

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

struct Growth
{
    std::size_t eaten = 0;
    int32_t stage = 0;
};

// Swallowing the smallest props first with no upgrade bought, the hole grows at half of each next
// stage's price, at most once per swallow, as it does during play.
Growth GrowByEating(const LevelDatabase& database, const Level& level, const UpgradesDatabase& upgrades)
{
    std::vector<std::pair<float, int32_t>> props;
    for (const PropPlacement& placement : level.props)
    {
        const Prop& prop = database.GetProp(placement.propId);
        props.emplace_back(prop.propTemplate.RequiredHoleRadius(), prop.cost);
    }
    std::sort(props.begin(), props.end());
    Growth growth;
    int32_t collected = 0;
    const int32_t income = upgrades.income.stages[0].additionalIncome;
    while (growth.eaten < props.size() &&
           props[growth.eaten].first <= upgrades.holeSize.CurrentStage(growth.stage).holeRadius)
    {
        const int32_t earned = props[growth.eaten].second + income;
        ++growth.eaten;
        if (earned <= 0)
        {
            continue;
        }
        collected += earned;
        const HoleSizeUpgradeStage* next = upgrades.holeSize.NextStage(growth.stage);
        if (next != nullptr && collected >= next->price / 2)
        {
            collected -= next->price / 2;
            ++growth.stage;
        }
    }
    return growth;
}

TEST(Economy, EveryLevelCanBeSwallowedWholeByGrowingDuringPlay)
{
    const LevelDatabase database = test::ShippedLevels();
    const UpgradesDatabase upgrades = test::ShippedUpgrades();
    for (std::size_t i = 0; i < database.levels.size(); ++i)
    {
        const Growth growth = GrowByEating(database, database.levels[i], upgrades);
        EXPECT_EQ(growth.eaten, database.levels[i].props.size()) << "level " << i << " stalls at stage " << growth.stage;
    }
}

TEST(Economy, LaterLevelsNeedBiggerHoles)
{
    const LevelDatabase database = test::ShippedLevels();
    const UpgradesDatabase upgrades = test::ShippedUpgrades();
    const auto biggest = [&](const Level& level) {
        float need = 0.0f;
        for (const PropPlacement& placement : level.props)
        {
            need = std::max(need, database.GetProp(placement.propId).propTemplate.RequiredHoleRadius());
        }
        return need;
    };
    EXPECT_LE(biggest(database.levels.front()), upgrades.holeSize.stages[1].holeRadius)
        << "the first level is for the first hole";
    EXPECT_GT(biggest(database.levels.back()), upgrades.holeSize.stages[5].holeRadius)
        << "the last level asks for the big stages";
}

// One failed attempt that swallows a third of a level still buys a stage of some upgrade.
TEST(Economy, APartialAttemptPaysForAnUpgrade)
{
    const LevelDatabase database = test::ShippedLevels();
    const UpgradesDatabase upgrades = test::ShippedUpgrades();
    const int32_t cheapest = std::min({upgrades.holeSize.stages[1].price, upgrades.timer.stages[1].price,
                                       upgrades.income.stages[1].price});
    for (std::size_t i = 0; i < database.levels.size(); ++i)
    {
        EXPECT_GE(database.MaxPrice(database.levels[i]) / 3, cheapest) << "level " << i;
    }
}

} // namespace
} // namespace game
