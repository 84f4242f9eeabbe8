/*
 * Owns the running tweens of a world and advances them once per frame. Add takes a state in,
 * OnFrameBegin advances it and later sweeps it out, and the kill operations only mark states as
 * killed. A second index by target holds raw pointers into the owning list, so a state must leave
 * the index before the list lets go of it.
 */
#include "gamekit/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "gamekit/tween/TweenState.h"

namespace gamekit
{

TweenSystem::~TweenSystem()
{
    // Handles may outlive the system: they must not reach back into it.
    for (const auto& state : tweens)
    {
        state->system = nullptr;
        state->filedUnder = nullptr;
    }
}

TweenSystem* TweenSystem::Install(engine::World* world)
{
    if (!world)
        return nullptr;
    // Calling this again returns the same system, so a world gets only one.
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
    state->system = this;
    // Must come before the move below, which empties the pointer.
    Reindex(*state);
    tweens.push_back(std::move(state));
}

void TweenSystem::Unfile(TweenState& state)
{
    if (state.filedUnder == nullptr)
        return;
    const auto it = byTarget.find(state.filedUnder);
    if (it != byTarget.end())
    {
        std::erase(it->second, &state);
        // Drops empty lists so that the index does not grow with each object ever tweened.
        if (it->second.empty())
            byTarget.erase(it);
    }
    state.filedUnder = nullptr;
}

void TweenSystem::Reindex(TweenState& state)
{
    const engine::Object* target = state.hasTarget ? state.target.Get() : nullptr;
    // Already filed in the right place; filing it again would put a duplicate in the list.
    if (target == state.filedUnder)
        return;
    Unfile(state);
    if (target != nullptr)
    {
        byTarget[target].push_back(&state);
        state.filedUnder = target;
    }
}

void TweenSystem::KillTweensOf(const engine::Object* target)
{
    if (!target)
        return;
    const auto it = byTarget.find(target);
    if (it == byTarget.end())
        return;
    // Killing runs no action, so the list does not change under the loop; an address reused by a new
    // object after the old one died is told apart by the target reference.
    for (TweenState* state : it->second)
        if (state->target.Get() == target)
            state->Kill(false);
}

std::size_t TweenSystem::CountTweensOf(const engine::Object* target) const
{
    const auto it = byTarget.find(target);
    if (it == byTarget.end())
        return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(), [target](const TweenState* s) {
        // Finished tweens stay filed until the next sweep, so they are left out here.
        return !s->IsFinished() && s->target.Get() == target;
    }));
}

void TweenSystem::KillAll()
{
    for (const auto& state : tweens)
        state->Kill(false);
}

std::size_t TweenSystem::GetActiveCount() const
{
    // A chain counts as one tween, because its held steps are skipped.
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
    // The count is fixed up front, so tweens added by an action wait for the next frame. The
    // copied pointer keeps the state alive even if the list reallocates.
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<TweenState> state = tweens[i];
        // A tween made earlier in this same frame is skipped too: made in frame 10, it first
        // advances in frame 11.
        if (state->held || state->IsFinished() || state->createdFrame >= frame)
            continue;
        state->Advance(state->unscaledTime ? unscaled : scaled);
    }
    // Removal waits until the loop is over so that indices stay valid. Clearing the system pointer
    // stops a surviving handle from refiling the state through SetTarget.
    std::erase_if(tweens, [this](const auto& s) {
        const bool leaves = s->held || s->IsFinished();
        if (leaves)
        {
            Unfile(*s);
            s->system = nullptr;
        }
        return leaves;
    });
}

} // namespace gamekit
