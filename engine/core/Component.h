#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine
{

class SceneObject;
class Transform;

/// Behaviour attached to a scene object. The world calls the overridable steps in this order:
/// OnCreate once (when the object is first active), OnEnable, then on the next frame OnStart once
/// before the first OnUpdate; each frame OnFixedUpdate (per physics step), OnUpdate and OnLateUpdate;
/// OnDisable when it or its object stops taking part; OnDestroy at the end of the frame in which it
/// was destroyed. Components created during a frame start on the next one.
class Component : public Object
{
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner; }
    Transform& GetTransform() const { return *transform; }

    /// The component's own switch; it runs only while enabled and its object is active in the hierarchy.
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component: it runs at once up to its first wait, and stops
    /// when the component is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Makes an operation callable by name with Invoke.
    void RegisterInvokable(const std::string& name, std::function<void()> operation);
    /// Calls a registered operation by name after a delay in scaled seconds.
    void Invoke(const std::string& name, float delaySeconds);
    /// Cancels pending Invoke calls of one name (all names when empty).
    void CancelInvoke(const std::string& name = {});
    bool IsInvoking(const std::string& name) const;

protected:
    Component() = default;

    /// Takes the component out of the per-frame OnUpdate for good (someone else drives it now): from
    /// then on it costs a frame nothing. Its other steps and callbacks are unchanged.
    void StopUpdates();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner = nullptr;
    Transform* transform = nullptr; // the owner's, kept here because per-frame code asks for it constantly
    std::unordered_map<std::string, std::function<void()>> invokables;
    // Per-frame steps a component overrides; the world skips the others. AddComponent<T> works them
    // out from the type; components built without it keep all three.
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    bool hasFixedUpdate = true;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool running = false; // OnEnable was called and OnDisable not yet
    bool incoming = false; // waits in the world's list of components that start next frame
    int slot = -1; // index in the world's update list, or in its incoming list while incoming
    int fixedSlot = -1; // index in the world's fixed-step list
    int lateSlot = -1; // index in the world's late-step list
};

} // namespace engine
