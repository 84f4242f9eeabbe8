/*
 * Compares the histogram's percentiles with those of a fully sorted list, then feeds it times
 * beyond its range. The seed is fixed, so a failure repeats.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameTimeHistogram.h"
#include "engine/core/Random.h"

namespace engine::test
{
namespace
{
TEST(FrameTimeHistogramTest, PercentilesAgreeWithASortedListWithinHalfABucket)
{
    Random random(3);
    FrameTimeHistogram histogram;
    std::vector<double> all;
    // One frame in fifty is slow, 400 of 20000, so the 0.99 percentile falls inside the slow tail.
    for (int i = 0; i < 20000; ++i)
    {
        // Mostly quick frames and a tail of slow ones, as a run has.
        const double ms = i % 50 == 0 ? 5.0 + 20.0 * random.Value() : 0.02 + 0.1 * random.Value();
        histogram.Add(ms);
        all.push_back(ms);
    }
    std::sort(all.begin(), all.end());
    for (const double q : {0.0, 0.5, 0.9, 0.99, 1.0})
    {
        // The position is cut down to a whole index: 0.5 gives 9999.5 and so index 9999.
        const double exact = all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))];
        EXPECT_NEAR(histogram.Percentile(q), exact, exact * 0.006) << q;
    }
    EXPECT_EQ(histogram.Count(), 20000);
    EXPECT_DOUBLE_EQ(histogram.Max(), all.back());
}

TEST(FrameTimeHistogramTest, TimesOutsideItsRangeLandInTheEndBuckets)
{
    FrameTimeHistogram histogram;
    // An empty histogram answers 0.
    EXPECT_EQ(histogram.Percentile(0.5), 0.0);
    for (const double ms : {0.0, -1.0, 1e-9, 1e9})
        histogram.Add(ms);
    EXPECT_LE(histogram.Percentile(0.0), 1.01e-3); // the first bucket, 1 microsecond wide
    // The top percentile is the largest time added, not the edge of the last bucket.
    EXPECT_DOUBLE_EQ(histogram.Percentile(1.0), 1e9);
    EXPECT_EQ(histogram.Count(), 4);
}

} // namespace
} // namespace engine::test
