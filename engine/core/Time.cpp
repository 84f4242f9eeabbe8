/*
 * Answers clock queries by asking the current world on every call, so nothing is stored here.
 * Without a world, times and the frame count read 0, the time scale reads 1 and SetTimeScale does
 * nothing; the fixed step is a constant and needs no world.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine
{

float Time::DeltaTime() { return World::Current() ? World::Current()->GetDeltaTime() : 0.0f; }
float Time::UnscaledDeltaTime() { return World::Current() ? World::Current()->GetUnscaledDeltaTime() : 0.0f; }
double Time::GameTime() { return World::Current() ? World::Current()->GetGameTime() : 0.0; }
double Time::UnscaledTime() { return World::Current() ? World::Current()->GetUnscaledTime() : 0.0; }
float Time::TimeScale() { return World::Current() ? World::Current()->GetTimeScale() : 1.0f; }

void Time::SetTimeScale(float scale)
{
    if (World* world = World::Current())
        world->SetTimeScale(scale);
}

std::int64_t Time::FrameCount() { return World::Current() ? World::Current()->GetFrameCount() : 0; }
float Time::FixedDeltaTime() { return World::FIXED_STEP; }

} // namespace engine
