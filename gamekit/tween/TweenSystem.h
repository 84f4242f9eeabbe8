#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine
{
class Object;
class World;
} // namespace engine

namespace gamekit
{

class TweenState;

/// Drives every tween and delayed call of one world at the start of each frame, before the components'
/// callbacks, so that what they read this frame is already advanced. A tween made during frame N first
/// advances on frame N + 1 by that frame's time (scaled, or real for unscaled tweens).
///
/// Install it once at start-up (Install); the Tween operations also install it on first use, which is
/// safe everywhere except inside another system's frame callback.
class TweenSystem : public engine::WorldSystem
{
public:
    TweenSystem() = default;
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The world's tween system, added when it has none. Null without a world.
    static TweenSystem* Install(engine::World* world);
    /// The current world's tween system (installed on demand), or null without a world.
    static TweenSystem* Current();

    /// Takes a new tween in; it starts on the next frame.
    void Add(std::shared_ptr<TweenState> state);
    /// Files a tween of this system again under its current target (after its target changed).
    void Reindex(TweenState& state);
    /// Stops every tween whose target is this object, without completion actions. Costs the number of
    /// that object's tweens, not of all tweens: tweens are filed by target.
    void KillTweensOf(const engine::Object* target);
    /// Tweens filed under this object that will still run (live or waiting).
    std::size_t CountTweensOf(const engine::Object* target) const;
    /// Stops every tween without completion actions.
    void KillAll();
    /// Tweens that will still run.
    std::size_t GetActiveCount() const;

    /// See engine::WorldSystem::OnFrameBegin.
    void OnFrameBegin() override;

private:
    void Unfile(TweenState& state);

    std::vector<std::shared_ptr<TweenState>> tweens;
    // The tweens of `tweens` that have a target, by target; a state leaves when it leaves `tweens`.
    std::unordered_map<const engine::Object*, std::vector<TweenState*>> byTarget;
};

} // namespace gamekit
