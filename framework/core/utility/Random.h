#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace KorvelFramework::Utility
{

/// One seeded generator shared by the game's random choices, with shuffles, distinct picks and weighted
/// picks. Main thread only: the generator is not locked.
class Random
{
public:
    /// Replaces the generator by one seeded with `seed`; equal seeds repeat the same draws.
    static void SetSeed(std::uint32_t seed);
    /// Forgets the generator: the next draw seeds a new one from the clock, unless SetSeed comes first
    /// (GI::Shutdown calls this; a headless session seeds it from --seed at start).
    static void Shutdown();
    /// A non-negative int below 2^31 - 1.
    static int GetRandom();
    /// An int in [0, maxValue); throws std::out_of_range when maxValue is not positive.
    static int GetRandom(int maxValue);
    /// An int in [minValue, maxValue); throws std::out_of_range when the range is empty.
    static int GetRandom(int minValue, int maxValue);
    /// A double in [0, 1).
    static double GetRandomDouble();

    /// Shuffles in place by swapping Count random pairs (two draws per element, a before b).
    template <class T>
    static void DisorderList(std::vector<T>& list)
    {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i)
        {
            const int a = GetRandom(0, count);
            const int b = GetRandom(0, count);
            std::swap(list[a], list[b]);
        }
    }

    /// `count` distinct random indices into `list`, in draw order; a count equal to the length gives a
    /// permutation, a larger count gives nothing (and a warning).
    template <class T>
    static std::vector<int> GetRadoms(const std::vector<T>& list, int count)
    {
        return GetRadomIndices(static_cast<int>(list.size()), count);
    }
    /// The index form of GetRadoms for an array of `length` elements.
    static std::vector<int> GetRadomIndices(int length, int count);

    /// A random index chosen with probability proportional to its weight; -1 (and a warning) when the
    /// draw falls outside the weights. `sum` -1 means the total of the weights.
    static int GetWeight(const std::vector<int>& weights, int sum = -1);

    /// True with `probability` percent, drawn from the shared generator.
    static bool PassedProbability(int probability);
    /// True when a uniform draw in [0, 100] (both ends included) is below `probability`; uses a
    /// generator of its own, not the seeded one.
    static bool PassedProbability(float probability);

private:
    static std::mt19937& Generator();
    static inline std::unique_ptr<std::mt19937> generator;
};

} // namespace KorvelFramework::Utility
