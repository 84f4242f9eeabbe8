/*
 * Expands one 64-bit seed into four 32-bit state words, from which NextUInt draws and which it
 * advances on each call. The floats, whole numbers and points are all derived from NextUInt, so
 * the same seed and the same order of calls repeat the same results.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/ServiceSlot.h"

namespace engine
{
namespace
{
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
} // namespace

namespace
{
ServiceSlot<Random> globalSlot;
} // namespace

Random& Random::Global() { return globalSlot.Get(); }

void Random::Shutdown() { globalSlot.Shutdown(); }

void Random::SetSeed(std::uint64_t seed)
{
    // SplitMix advances the local seed, so the second call gives different bits.
    const std::uint64_t a = SplitMix(seed);
    const std::uint64_t b = SplitMix(seed);
    state[0] = static_cast<std::uint32_t>(a);
    state[1] = static_cast<std::uint32_t>(a >> 32);
    state[2] = static_cast<std::uint32_t>(b);
    state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextUInt()
{
    const std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Scales by the high half of the product: span 10 and a draw of 2^31 give 5.
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32));
}

glm::vec2 Random::InsideUnitCircle()
{
    const float angle = Range(0.0f, 6.28318530718f);
    // Without the root, points would crowd the centre.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 Random::InsideUnitSphere()
{
    // Redraws points in the cube's corners; about 52% are kept.
    while (true)
    {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

} // namespace engine
