#pragma once

namespace game
{

/// Sanity limits for the authored geometry of levels, props and finishes: values past them are typing
/// mistakes, not design, and would break the float arithmetic of the ground and physics long before
/// anyone saw them on screen. Amounts of currency have theirs in PriceLimits.
struct DataLimits
{
    /// Largest distance from the origin of any authored position, in world units.
    static constexpr float MAX_COORDINATE = 10000.0f;
    /// Largest magnitude of an authored Euler angle, in degrees.
    static constexpr float MAX_ANGLE = 720.0f;
    /// Smallest and largest authored size or scale component.
    static constexpr float MIN_SIZE = 0.001f;
    static constexpr float MAX_SIZE = 1000.0f;
};

} // namespace game
