#include "gamekit/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "gamekit/tween/TweenState.h"

namespace gamekit
{

TweenSystem* TweenSystem::Install(engine::World* world)
{
    if (!world)
        return nullptr;
    if (auto* existing = world->GetSystem<TweenSystem>())
        return existing;
    return world->AddSystem(std::make_unique<TweenSystem>());
}

TweenSystem* TweenSystem::Current()
{
    return Install(engine::World::Current());
}

void TweenSystem::Add(std::shared_ptr<TweenState> state)
{
    state->createdFrame = engine::Time::FrameCount();
    tweens.push_back(std::move(state));
}

void TweenSystem::KillTweensOf(const engine::Object* target)
{
    if (!target)
        return;
    for (const auto& state : tweens)
        if (state->hasTarget && state->target.Get() == target)
            state->Kill(false);
}

void TweenSystem::KillAll()
{
    for (const auto& state : tweens)
        state->Kill(false);
}

std::size_t TweenSystem::GetActiveCount() const
{
    return static_cast<std::size_t>(std::count_if(
        tweens.begin(), tweens.end(), [](const auto& s) { return !s->held && !s->IsFinished(); }));
}

void TweenSystem::OnFrameBegin()
{
    const std::int64_t frame = engine::Time::FrameCount();
    const double scaled = engine::Time::DeltaTime();
    const double unscaled = engine::Time::UnscaledDeltaTime();
    // Completion actions add tweens while this runs: index, and hold each state while it advances.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<TweenState> state = tweens[i];
        if (state->held || state->IsFinished() || state->createdFrame >= frame)
            continue;
        state->Advance(state->unscaledTime ? unscaled : scaled);
    }
    std::erase_if(tweens, [](const auto& s) { return s->held || s->IsFinished(); });
}

} // namespace gamekit
