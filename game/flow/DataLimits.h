#pragma once

namespace game
{

/// Sanity limits for authored numbers: values past them are typing mistakes, not design, and would
/// break the float arithmetic of the ground and physics long before anyone saw them on screen.
struct DataLimits
{
    /// Largest distance from the origin of any authored position, in world units.
    static constexpr float MAX_COORDINATE = 10000.0f;
    /// Largest magnitude of an authored Euler angle, in degrees.
    static constexpr float MAX_ANGLE = 720.0f;
    /// Smallest and largest authored size or scale component.
    static constexpr float MIN_SIZE = 0.001f;
    static constexpr float MAX_SIZE = 1000.0f;
    /// Largest value of a single price, cost or reward.
    static constexpr int MAX_PRICE = 1000000;
};

} // namespace game
