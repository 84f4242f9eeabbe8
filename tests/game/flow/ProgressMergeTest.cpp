/*
 * Checks how two sets of saved progress, this device's and a downloaded one, are combined into a
 * single document. Side builds a document of five records; the table test merges pairs of them and
 * compares the results. The other test covers records that only one side has, and a download that
 * is null.
 */
#include "game/flow/ProgressMerge.h"

#include <gtest/gtest.h>

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;

Json Side(int level, int gems, int holeStage, bool lavaUnlocked, const char* selected)
{
    // holeStage fills two counters, the upgrade level and the product's watched-video amount.
    return Json{{"Level Id", {{"value", level}}},
                {"Currency: Gems", {{"value", gems}}},
                {"Upgrade: 1", {{"upgradeLevel", holeStage}}},
                {"Store Product:hole_lava", {{"isUnlocked", lavaUnlocked}, {"rewardedVideoWatchedAmount", holeStage}}},
                {"Store Type: Skins", {{"value", selected}}}};
}

TEST(ProgressMergeTest, ProgressOnlyMovesForward)
{
    struct Case
    {
        const char* what;
        Json local;
        Json downloaded;
        int level;
        int gems;
        int holeStage;
        bool lava;
        const char* selected;
    };
    // The upgrade level and the unlock merge on their own, whichever side leads: 3 and 1 give 3,
    // and one true is enough. Gems come with the higher level, so at level 6 against 7 the local
    // 54 gives way to 500. The selection is the downloaded one in all three cases.
    const std::vector<Case> cases = {
        {"the archive is further: its currencies", Side(6, 54, 3, true, "mine"), Side(7, 500, 1, false, "theirs"), 7, 500, 3,
         true, "theirs"},
        {"this device is further: its currencies", Side(9, 20, 0, false, "mine"), Side(7, 500, 2, true, "theirs"), 9, 20, 2,
         true, "theirs"},
        {"a tie: the downloaded currencies", Side(7, 1, 4, false, "mine"), Side(7, 2, 4, false, "theirs"), 7, 2, 4, false,
         "theirs"},
    };
    for (const Case& c : cases)
    {
        const Json merged = ProgressMerge::Merge(c.local, c.downloaded);
        EXPECT_EQ(merged["Level Id"]["value"], c.level) << c.what;
        EXPECT_EQ(merged["Currency: Gems"]["value"], c.gems) << c.what;
        EXPECT_EQ(merged["Upgrade: 1"]["upgradeLevel"], c.holeStage) << c.what;
        EXPECT_EQ(merged["Store Product:hole_lava"]["isUnlocked"], c.lava) << c.what;
        EXPECT_EQ(merged["Store Type: Skins"]["value"], c.selected) << c.what;
    }
}

TEST(ProgressMergeTest, ARecordOnlyOneSideHasIsKept)
{
    const Json local{{"Upgrade: 2", {{"upgradeLevel", 5}}}};
    const Json downloaded{{"Level Id", {{"value", 3}}}, {"Store Product:hole_ice", "not a record"}};
    const Json merged = ProgressMerge::Merge(local, downloaded);
    EXPECT_EQ(merged["Upgrade: 2"]["upgradeLevel"], 5);
    EXPECT_EQ(merged["Level Id"]["value"], 3);
    EXPECT_EQ(merged["Store Product:hole_ice"], "not a record");
    EXPECT_EQ(ProgressMerge::Merge(local, nullptr), local);
}

} // namespace
} // namespace game
