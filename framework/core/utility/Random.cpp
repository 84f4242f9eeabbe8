/*
 * Draws integers, doubles, index picks and weighted picks from one lazily created std::mt19937.
 * SetSeed has to run before the first draw for a session to be repeatable from its start. Integer
 * draws go through Below, which may consume several generator outputs, so adding, removing or
 * reordering a draw changes what later ones return under the same seed. The float
 * PassedProbability stands apart and draws from engine::Random::Global().
 */
#include "framework/core/utility/Random.h"

#include <chrono>
#include <limits>
#include <stdexcept>

#include "engine/core/Random.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/WallClock.h"

namespace KorvelFramework::Utility
{
namespace
{
// The low 32 bits of the clock in 100-nanosecond ticks: the seed of a window run.
std::uint32_t ClockSeed()
{
    // The kept bits wrap about every 429 seconds (2^32 ticks of 100 ns).
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(WallClock::DeviceNow().time_since_epoch())
            .count() /
        100);
}

// Unbiased draw in [0, range) from the generator's 32-bit output.
std::uint32_t Below(std::mt19937& generator, std::uint32_t range)
{
    // The limit is a multiple of range, so below it each remainder is equally likely. For range
    // 100 it is 4294967200, and the 96 outputs from there up are drawn again. A range of zero
    // would divide by zero.
    const std::uint32_t limit = std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % range;
    std::uint32_t value;
    do
        value = generator();
    while (value >= limit);
    return value % range;
}
} // namespace

std::mt19937& Random::Generator()
{
    // Seeded at first use from the clock unless a headless run seeded it first.
    if (!generator)
        generator = std::make_unique<std::mt19937>(ClockSeed());
    return *generator;
}

void Random::SetSeed(std::uint32_t seed)
{
    if (!generator)
        generator = std::make_unique<std::mt19937>(seed);
    else
        generator->seed(seed);
}

void Random::Shutdown() { generator.reset(); }

int Random::GetRandom() { return static_cast<int>(Below(Generator(), std::numeric_limits<int>::max())); }

int Random::GetRandom(int maxValue)
{
    if (maxValue <= 0)
        throw std::out_of_range("GetRandom: maxValue must be positive");
    return static_cast<int>(Below(Generator(), static_cast<std::uint32_t>(maxValue)));
}

int Random::GetRandom(int minValue, int maxValue)
{
    if (minValue >= maxValue)
        throw std::out_of_range("GetRandom: minValue must be below maxValue");
    // Widening to 64 bits avoids int overflow: the full int span gives 4294967295, which still
    // fits the unsigned range.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxValue) - minValue);
    return static_cast<int>(static_cast<std::int64_t>(minValue) + Below(Generator(), range));
}

double Random::GetRandomDouble()
{
    // 53 random bits give every representable step of [0, 1).
    const std::uint64_t high = Generator()() >> 5;
    const std::uint64_t low = Generator()() >> 6;
    // 27 high and 26 low bits form an integer below 2^53, and the divisor is 2^53, so 1.0 is never
    // reached.
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

std::vector<int> Random::GetRadomIndices(int length, int count)
{
    std::vector<int> result;
    if (count > length)
    {
        Debug::LogWarning("get error count > list.Length");
        return result;
    }
    std::vector<int> pool(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        pool[static_cast<std::size_t>(i)] = i;
    result.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
    {
        // Removing each pick from the pool prevents repeats: from {0, 1, 2}, k = 1 yields 1 and
        // leaves {0, 2}, where k = 1 yields 2.
        const int k = GetRandom(0, static_cast<int>(pool.size()));
        result.push_back(pool[static_cast<std::size_t>(k)]);
        pool.erase(pool.begin() + k);
    }
    return result;
}

int Random::GetWeight(const std::vector<int>& weights, int sum)
{
    if (sum == -1)
    {
        sum = 0;
        for (int w : weights)
            sum += w;
    }
    // Nothing to draw from (all weights zero, or a non-positive total): no index can match.
    if (sum > 0)
    {
        const int r = GetRandom(0, sum);
        int bound = 0;
        for (std::size_t i = 0; i < weights.size(); ++i)
        {
            const int next = bound + weights[i];
            // Weights {2, 0, 3} give r from 0 to 4: 0 and 1 pick index 0, 2 to 4 pick index 2, and
            // the empty span of a zero weight never matches. A passed sum above the real total
            // leaves draws that match nothing and end in -1.
            if (bound <= r && r < next)
                return static_cast<int>(i);
            bound = next;
        }
    }
    Debug::LogWarning("There was an error calculating the weight");
    return -1;
}

// The draw is 0 to 99, so 0 never passes and 100 always does; both still advance the shared
// generator.
bool Random::PassedProbability(int probability) { return GetRandom(0, 100) < probability; }

bool Random::PassedProbability(float probability)
{
    return engine::Random::Global().Range(0.0f, 100.0f) < probability;
}

} // namespace KorvelFramework::Utility
