#pragma once

#include <cstdint>

#include "engine/core/World.h"

namespace engine
{

/// The frame clock of the current world: scaled and unscaled frame times, game time and frame count.
/// Read it anywhere during a frame; the world advances it once at the start of each frame.
class Time
{
public:
    /// Scaled seconds of this frame (0 while the time scale is 0).
    static float DeltaTime() { return World::Current() ? World::Current()->GetDeltaTime() : 0.0f; }
    /// Real seconds of this frame, whatever the time scale.
    static float UnscaledDeltaTime() { return World::Current() ? World::Current()->GetUnscaledDeltaTime() : 0.0f; }
    /// Scaled seconds since the world began.
    static double GameTime() { return World::Current() ? World::Current()->GetGameTime() : 0.0; }
    /// Unscaled seconds since the world began.
    static double UnscaledTime() { return World::Current() ? World::Current()->GetUnscaledTime() : 0.0; }
    static float TimeScale() { return World::Current() ? World::Current()->GetTimeScale() : 1.0f; }
    static void SetTimeScale(float scale)
    {
        if (World* world = World::Current())
            world->SetTimeScale(scale);
    }
    /// Frames begun since the world began; the first frame is 1.
    static std::int64_t FrameCount() { return World::Current() ? World::Current()->GetFrameCount() : 0; }
    /// The physics step, 0.02 s.
    static float FixedDeltaTime() { return World::FIXED_STEP; }
};

} // namespace engine
