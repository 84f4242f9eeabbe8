#pragma once

namespace engine
{

/// A service that lives beside the scene and takes part in each frame at fixed points
/// (physics steps, rendering, UI input). Systems know nothing of each other.
class WorldSystem
{
public:
    virtual ~WorldSystem() = default;
    /// Before the components' first frame callbacks, after the clock advanced.
    virtual void OnFrameBegin() {}
    /// One physics step of Time::FixedDeltaTime(), after the components' OnFixedUpdate.
    virtual void OnFixedStep(float /*step*/) {}
    /// After every component's OnLateUpdate: the frame's logic is done.
    virtual void OnFrameEnd() {}
};

} // namespace engine
