#pragma once

namespace engine
{

/// Smooth 2-D gradient noise with values in about 0..1 (0.5 on every lattice point), for terrain and
/// animated water. Deterministic: the same coordinates always give the same value.
class PerlinNoise
{
public:
    static float Sample(float x, float y);
};

} // namespace engine
