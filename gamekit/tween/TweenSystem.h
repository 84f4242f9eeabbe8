#pragma once

#include <memory>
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
    /// The world's tween system, added when it has none. Null without a world.
    static TweenSystem* Install(engine::World* world);
    /// The current world's tween system (installed on demand), or null without a world.
    static TweenSystem* Current();

    /// Takes a new tween in; it starts on the next frame.
    void Add(std::shared_ptr<TweenState> state);
    /// Stops every tween whose target is this object, without completion actions.
    void KillTweensOf(const engine::Object* target);
    /// Stops every tween without completion actions.
    void KillAll();
    /// Tweens that will still run.
    std::size_t GetActiveCount() const;

    /// See engine::WorldSystem::OnFrameBegin.
    void OnFrameBegin() override;

private:
    std::vector<std::shared_ptr<TweenState>> tweens;
};

} // namespace gamekit
