/*
 * Turns linear progress into eased progress with one closed formula per easing, after clamping t.
 */
#include "framework/ui/tween/FMEase.h"

#include <algorithm>
#include <cmath>

namespace KorvelFramework
{
namespace
{
// The usual overshoot of the back easings (about 10 %).
constexpr float BACK = 1.70158f;
constexpr float HALF_PI = 1.57079633f;
} // namespace

float EvaluateEase(FMEase ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease)
    {
        case FMEase::Linear:
            return t;
        case FMEase::SineIn:
            return 1.0f - std::cos(t * HALF_PI);
        case FMEase::SineOut:
            return std::sin(t * HALF_PI);
        case FMEase::BackIn:
            // Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((BACK + 1.0f) * t - BACK);
        case FMEase::BackOut:
        {
            // BackIn mirrored through u = t - 1, so it passes 1 before settling: t = 0.5 gives
            // about 1.088.
            const float u = t - 1.0f;
            return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
        }
    }
    return t;
}

} // namespace KorvelFramework
