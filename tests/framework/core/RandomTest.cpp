/*
 * Tests the seeded static random helpers: plain draws, list shuffling, index picks, weighted picks
 * and percentage checks. The generator's state is shared between the static calls, so a test that
 * replays a sequence sets the same seed again before the second run. Bad ranges must throw,
 * whereas a count that is too large or weights that give no pick must log a warning and return an
 * empty list or -1.
 */
#include "framework/core/utility/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <stdexcept>

#include "base/Log.h"

using KorvelFramework::Utility::Random;

TEST(RandomTest, EqualSeedsRepeatDraws)
{
    Random::SetSeed(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::GetRandom(0, 1000));
    Random::SetSeed(1234);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::GetRandom(0, 1000), first[static_cast<std::size_t>(i)]);
}

TEST(RandomTest, RangesHold)
{
    Random::SetSeed(7);
    for (int i = 0; i < 2000; ++i)
    {
        const int any = Random::GetRandom();
        EXPECT_GE(any, 0);
        EXPECT_LT(any, 2147483647);
        const int below = Random::GetRandom(3);
        EXPECT_GE(below, 0);
        EXPECT_LT(below, 3);
        // The lower bound is included and the upper one is not, so this may give -5, -4 or -3. The
        // same holds for the one-argument form, which starts at 0.
        const int ranged = Random::GetRandom(-5, -2);
        EXPECT_GE(ranged, -5);
        EXPECT_LT(ranged, -2);
        const double d = Random::GetRandomDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    // Each of these ranges holds no value at all, so there is nothing to return.
    EXPECT_THROW(Random::GetRandom(0), std::out_of_range);
    EXPECT_THROW(Random::GetRandom(-1), std::out_of_range);
    EXPECT_THROW(Random::GetRandom(4, 4), std::out_of_range);
}

TEST(RandomTest, DisorderListKeepsElementsAndFollowsTheSeed)
{
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    Random::SetSeed(99);
    std::vector<int> shuffled = list;
    Random::DisorderList(shuffled);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    // Equality after sorting shows that the shuffle neither lost nor duplicated an element.
    EXPECT_EQ(sorted, list);

    // The outcome is fixed by two draws per element, a before b.
    Random::SetSeed(99);
    std::vector<int> replay = list;
    for (std::size_t i = 0; i < replay.size(); ++i)
    {
        // Both draws happen even when a equals b and the swap changes nothing. Skipping one, or
        // drawing in another order, would shift the later draws and break the match for seed 99.
        const int a = Random::GetRandom(0, 10);
        const int b = Random::GetRandom(0, 10);
        std::swap(replay[static_cast<std::size_t>(a)], replay[static_cast<std::size_t>(b)]);
    }
    EXPECT_EQ(shuffled, replay);

    std::vector<int> empty;
    Random::DisorderList(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(RandomTest, GetRadomsGivesDistinctIndices)
{
    const std::vector<std::string> list = {"a", "b", "c", "d", "e", "f"};
    Random::SetSeed(5);
    for (int count = 0; count <= 6; ++count)
    {
        const std::vector<int> picked = Random::GetRadoms(list, count);
        ASSERT_EQ(picked.size(), static_cast<std::size_t>(count));
        // The set drops repeats, so equal sizes mean that no index was picked twice. The loop
        // covers both ends, from no picks to all 6.
        const std::set<int> distinct(picked.begin(), picked.end());
        EXPECT_EQ(distinct.size(), picked.size());
        for (int index : picked)
        {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, 6);
        }
    }
}

TEST(RandomTest, GetRadomsWithCountOfLengthIsAPermutation)
{
    base::LogCapture capture;
    // The values differ from their positions, so the expected 0 to 3 shows that indices come back,
    // not elements. A count equal to the length is still valid and must not warn.
    const std::vector<int> list = {10, 20, 30, 40};
    std::vector<int> picked = Random::GetRadoms(list, 4);
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(capture.Contains("get error count > list.Length"));
}

TEST(RandomTest, GetRadomsWithTooLargeCountWarns)
{
    base::LogCapture capture;
    EXPECT_TRUE(Random::GetRadoms(std::vector<int>{1, 2}, 3).empty());
    EXPECT_TRUE(capture.Contains("KV.get error count > list.Length"));
}

TEST(RandomTest, GetWeightNeverPicksZeroWeights)
{
    Random::SetSeed(11);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i)
    {
        const int pick = Random::GetWeight({0, 5, 5});
        // Fatal, because a pick of -1 or 3 would index outside counts below.
        ASSERT_GE(pick, 1);
        ASSERT_LE(pick, 2);
        ++counts[pick];
    }
    // Weights 5 and 5 out of 10 give each index about 1500 of the 3000 picks; 1200 leaves room for
    // chance.
    EXPECT_GT(counts[1], 1200);
    EXPECT_GT(counts[2], 1200);
}

TEST(RandomTest, GetWeightWithTooLargeSumWarnsOnMisses)
{
    base::LogCapture capture;
    Random::SetSeed(3);
    int misses = 0;
    // The weights add up to 2 but the sum is given as 10, so about 8 draws in 10 fall past the
    // last weight: some 160 misses in 200, well over the 120 required.
    for (int i = 0; i < 200; ++i)
        if (Random::GetWeight({1, 1}, 10) == -1)
            ++misses;
    EXPECT_GT(misses, 120);
    int warnings = 0;
    for (const std::string& line : capture.Lines())
        if (line == "KV.There was an error calculating the weight")
            ++warnings;
    // One warning for each miss, and none for a hit.
    EXPECT_EQ(warnings, misses);

    capture.Clear();
    EXPECT_EQ(Random::GetWeight({0, 0}), -1);
    EXPECT_EQ(Random::GetWeight({}), -1);
    EXPECT_TRUE(capture.Contains("KV.There was an error calculating the weight"));
}

// No seed is set, since the bounds must hold for whatever is drawn: 0 fails and 100 passes on each
// of the 500 rounds.
TEST(RandomTest, PassedProbabilityBounds)
{
    for (int i = 0; i < 500; ++i)
    {
        EXPECT_FALSE(Random::PassedProbability(0));
        EXPECT_TRUE(Random::PassedProbability(100));
        EXPECT_FALSE(Random::PassedProbability(0.0f));
        EXPECT_TRUE(Random::PassedProbability(100.5f));
    }
}
