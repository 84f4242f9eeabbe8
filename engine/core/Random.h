#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine
{

/// A small, fast, seedable random generator (xoshiro128**), identical on every platform so that a
/// seeded headless run replays exactly. Global() is the engine's generator, seeded by --seed.
class Random
{
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }

    /// The engine's generator: made seeded with 1 on first use, forgotten by Shutdown().
    static Random& Global();
    /// Forgets the engine's generator (EngineServices::Shutdown); the next Global() starts from seed 1.
    static void Shutdown();
    void SetSeed(std::uint64_t seed);

    std::uint32_t NextUInt();
    /// Uniform in [0, 1].
    float Value();
    /// Uniform in [min, max] for floats.
    float Range(float min, float max);
    /// Uniform in [min, max) for whole numbers; min when the range is empty.
    int Range(int min, int max);
    /// A point inside the unit circle, uniform by area.
    glm::vec2 InsideUnitCircle();
    /// A point inside the unit sphere, uniform by volume.
    glm::vec3 InsideUnitSphere();

private:
    std::uint32_t state[4];
};

} // namespace engine
