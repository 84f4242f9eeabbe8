#pragma once

#include <array>
#include <cstdint>

namespace engine
{

/// Frame times of a run, for percentiles, in a fixed amount of memory whatever the run's length: a
/// histogram of logarithmic buckets, each 1% wide, from 1 microsecond to 100 seconds (times outside are
/// counted in the end buckets). A percentile is exact to within half a bucket (0.5%); the count, the sum
/// and the maximum are exact. Adding a time is a logarithm and an increment.
class FrameTimeHistogram
{
public:
    /// Records one frame of `milliseconds`.
    void Add(double milliseconds);
    /// The time below which `fraction` (0..1) of the frames lie; 0 when nothing was added.
    double Percentile(double fraction) const;
    std::int64_t Count() const { return count; }
    double Max() const { return max; }
    double Sum() const { return sum; }

private:
    static constexpr double MIN_MS = 1e-3;
    static constexpr double GROWTH = 1.01;
    static constexpr int BUCKETS = 1852; // ln(1e8) / ln(1.01): 1 microsecond to 100 seconds

    static int BucketOf(double milliseconds);
    static double MiddleOf(int bucket);

    std::array<std::int64_t, BUCKETS> buckets{};
    std::int64_t count = 0;
    double max = 0.0;
    double sum = 0.0;
};

} // namespace engine
