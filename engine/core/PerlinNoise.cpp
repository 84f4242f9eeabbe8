/*
 * Computes gradient noise by hashing the four corners of the cell around a point and blending
 * their gradients. The table is built once, on the first sample, and then only read.
 */
#include "engine/core/PerlinNoise.h"

#include <cmath>
#include <cstdint>

namespace engine
{
namespace
{
// A fixed permutation made from a seeded shuffle, repeated so lookups need no wrap.
struct Permutation
{
    std::uint8_t p[512];
    Permutation()
    {
        std::uint8_t base[256];
        for (int i = 0; i < 256; ++i)
            base[i] = static_cast<std::uint8_t>(i);
        // The shuffle is driven by xorshift, which needs a nonzero start because zero would stay
        // zero. A different value changes all the noise.
        std::uint32_t state = 0x2545F491u;
        for (int i = 255; i > 0; --i)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
            const std::uint8_t t = base[i];
            base[i] = base[j];
            base[j] = t;
        }
        for (int i = 0; i < 512; ++i)
            p[i] = base[i & 255];
    }
};

const Permutation& Table()
{
    static const Permutation table;
    return table;
}

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float Gradient(int hash, float x, float y)
{
    switch (hash & 7)
    {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}
} // namespace

float PerlinNoise::Sample(float x, float y)
{
    const std::uint8_t* p = Table().p;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Masking wraps negatives too: -1 becomes 255. The pattern therefore repeats every 256 units.
    const int xi = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
    const int yi = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    // The largest index is 255 + 255 + 1 = 511, which is why the table holds 512 entries.
    const int aa = p[p[xi] + yi];
    const int ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi];
    const int bb = p[p[xi + 1] + yi + 1];
    const float value = Lerp(Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1, dy), u),
                             Lerp(Gradient(ab, dx, dy - 1), Gradient(bb, dx - 1, dy - 1), u), v);
    // The raw value lies in about [-1, 1]; map it to about [0, 1].
    return 0.5f + 0.5f * value;
}

} // namespace engine
