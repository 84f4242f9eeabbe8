/*
 * Counts frame times in buckets whose width grows by a constant ratio, so a percentile comes from
 * a walk over the counts rather than a sort. Add files each time through BucketOf, and Percentile
 * turns the bucket it reaches back into a time through MiddleOf.
 */
#include "engine/core/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace engine
{

int FrameTimeHistogram::BucketOf(double milliseconds)
{
    // The negated test sends NaN to bucket 0 as well. 16.7 ms gives ln(16700) / ln(1.01), about
    // 977.2, so bucket 977.
    if (!(milliseconds > MIN_MS))
        return 0;
    const double index = std::log(milliseconds / MIN_MS) / std::log(GROWTH);
    return static_cast<int>(std::min(index, static_cast<double>(BUCKETS - 1)));
}

double FrameTimeHistogram::MiddleOf(int bucket)
{
    return MIN_MS * std::pow(GROWTH, bucket + 0.5);
}

void FrameTimeHistogram::Add(double milliseconds)
{
    if (!std::isfinite(milliseconds) || milliseconds < 0.0)
        milliseconds = 0.0;
    ++buckets[static_cast<std::size_t>(BucketOf(milliseconds))];
    ++count;
    sum += milliseconds;
    max = std::max(max, milliseconds);
}

double FrameTimeHistogram::Percentile(double fraction) const
{
    if (count == 0)
        return 0.0;
    // The frame of this rank in sorted order, as a sorted list would index it.
    const auto rank = static_cast<std::int64_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count - 1));
    // The last rank is answered by the exact maximum, not a bucket's middle.
    if (rank == count - 1)
        return max;
    std::int64_t seen = 0;
    for (int bucket = 0; bucket < BUCKETS; ++bucket)
    {
        seen += buckets[static_cast<std::size_t>(bucket)];
        if (seen > rank)
            return std::min(MiddleOf(bucket), max);
    }
    return max;
}

} // namespace engine
