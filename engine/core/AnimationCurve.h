#pragma once

#include <vector>

namespace engine
{

/// A curve of keyframes with in and out tangents, evaluated as cubic Hermite segments and clamped to
/// the first and last key outside their range.
class AnimationCurve
{
public:
    struct Key
    {
        float time;
        float value;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth S from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    const std::vector<Key>& GetKeys() const { return keys; }
    void AddKey(const Key& key);

private:
    std::vector<Key> keys;
};

} // namespace engine
