#pragma once

#include <cstdint>

namespace engine
{

/// The frame clock of the current world: scaled and unscaled frame times, game time and frame count.
/// Read it anywhere during a frame; the world advances it once at the start of each frame.
class Time
{
public:
    /// Scaled seconds of this frame (0 while the time scale is 0).
    static float DeltaTime();
    /// Real seconds of this frame, whatever the time scale.
    static float UnscaledDeltaTime();
    /// Scaled seconds since the world began.
    static double GameTime();
    /// Unscaled seconds since the world began.
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Frames begun since the world began; the first frame is 1.
    static std::int64_t FrameCount();
    /// The physics step, 0.02 s.
    static float FixedDeltaTime();
};

} // namespace engine
