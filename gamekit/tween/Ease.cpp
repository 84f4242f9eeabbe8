/*
 * Turns linear progress into eased progress and reads the choice of curve from data. ApplyEase
 * clamps its input, then evaluates one closed formula per curve, with the bounce curves sharing
 * BounceOut. ReadEase admits only numbers that IsValidEase accepts, so a bad one ends as the
 * caller's fallback. Nothing here keeps state between calls.
 */
#include "gamekit/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/FieldReader.h"

namespace gamekit
{
namespace
{
constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK_C1 = 1.70158f;
constexpr float BACK_C2 = BACK_C1 * 1.525f;
// One more than BACK_C1, so BackIn ends at BACK_C3 - BACK_C1 = 1.
constexpr float BACK_C3 = BACK_C1 + 1.0f;

// Four parabolas joined end to end, each later one shallower. Since n equals d * d, the first
// reaches 1 exactly at t = 1 / d. For t = 0.5 the second applies: 7.5625 * (0.5 - 1.5 / 2.75)^2 +
// 0.75 = 0.765625.
float BounceOut(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float ApplyEase(Ease ease, float t)
{
    // Keeps the square roots of the Circ curves off negative numbers. Only the input is clamped:
    // Back and Elastic results still leave 0..1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::QuadIn:
        return t * t;
    case Ease::QuadOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::QuadInOut:
        // The InOut curves run a scaled In half, then its mirror image, and both meet at 0.5. Here
        // t = 0.75 gives 1 - 0.5^2 / 2 = 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::CubicIn:
        return t * t * t;
    case Ease::CubicOut:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::CubicInOut:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::QuartIn:
        return t * t * t * t;
    case Ease::QuartOut:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::QuartInOut:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::QuintIn:
        return t * t * t * t * t;
    case Ease::QuintOut:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::QuintInOut:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    case Ease::SineIn:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::SineOut:
        return std::sin(t * PI / 2.0f);
    case Ease::SineInOut:
        return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::CircIn:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::CircOut:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::CircInOut:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::ExpoIn:
        // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to
        // exactly 0.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::ExpoOut:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::ExpoInOut:
        if (t <= 0.0f || t >= 1.0f)
            return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::ElasticIn:
    {
        // Both ends are returned as they are, because the damped sine is not exactly 0 at the
        // start.
        if (t <= 0.0f || t >= 1.0f)
            return t;
        // Makes one swing last 0.3 of the progress, as t * 10 * c4 grows by a full turn over that
        // span.
        constexpr float c4 = 2.0f * PI / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    }
    case Ease::ElasticOut:
    {
        if (t <= 0.0f || t >= 1.0f)
            return t;
        constexpr float c4 = 2.0f * PI / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    }
    case Ease::ElasticInOut:
    {
        if (t <= 0.0f || t >= 1.0f)
            return t;
        // Swings last 0.225 of the progress here; at t = 0.5 the sine is -1 and both halves give
        // 0.5.
        constexpr float c5 = 2.0f * PI / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f +
                              1.0f;
    }
    case Ease::BackIn:
        // Dips below 0 before rising: t = 0.3 gives about -0.08.
        return BACK_C3 * t * t * t - BACK_C1 * t * t;
    case Ease::BackOut:
        return 1.0f + BACK_C3 * std::pow(t - 1.0f, 3.0f) + BACK_C1 * std::pow(t - 1.0f, 2.0f);
    case Ease::BackInOut:
        return t < 0.5f
                   ? (std::pow(2.0f * t, 2.0f) * ((BACK_C2 + 1.0f) * 2.0f * t - BACK_C2)) / 2.0f
                   : (std::pow(2.0f * t - 2.0f, 2.0f) * ((BACK_C2 + 1.0f) * (t * 2.0f - 2.0f) + BACK_C2) +
                      2.0f) /
                         2.0f;
    case Ease::BounceIn:
        // BounceOut turned around in both time and value, so the small bounces come first.
        return 1.0f - BounceOut(1.0f - t);
    case Ease::BounceOut:
        return BounceOut(t);
    case Ease::BounceInOut:
        return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + BounceOut(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that matches no case; it eases linearly on the clamped input.
    return t;
}

bool IsValidEase(int value)
{
    // Relies on Linear being the lowest and BounceInOut the highest enumerator, without gaps; a
    // curve added after BounceInOut is rejected until this bound moves.
    return value >= static_cast<int>(Ease::Linear) && value <= static_cast<int>(Ease::BounceInOut);
}

Ease ReadEase(base::FieldReader& fields, const std::string& key, Ease fallback)
{
    // The fallback's number doubles as the reader's default, so a missing key passes the check
    // below without a report.
    const int value = fields.Int(key, static_cast<int>(fallback));
    if (IsValidEase(value))
        return static_cast<Ease>(value);
    fields.Fail(key, "unknown easing " + std::to_string(value));
    return fallback;
}

} // namespace gamekit
