/*
 * Keeps keyframes sorted by time and blends between the two neighbours of a requested time. The
 * constructor and AddKey both maintain that order, which the binary search in Evaluate depends on.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace engine
{

AnimationCurve::AnimationCurve(std::vector<Key> list) : keys(std::move(list))
{
    // A stable sort keeps keys of equal time in the order given; AddKey matches this by inserting
    // after its equals.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    // With both tangents equal to the slope, the cubic becomes a straight line: (0, 0) to (2, 10)
    // has slope 5, and Evaluate(1) gives 5. Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    // Flat tangents leave only the value terms: from 0 to 1, a quarter of the way gives 0.15625.
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(const Key& key)
{
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, [](const Key& a, const Key& b) { return a.time < b.time; }),
                key);
}

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The early returns leave a time strictly between the first and last key, so next has a key
    // before it and is not the end.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f)
        return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time while t runs from 0 to 1, hence the factor span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace engine
