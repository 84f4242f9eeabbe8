#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"

namespace engine
{

class Component;

/// The running scene: owns every scene object, runs the components' lifecycle frame by frame,
/// schedules routines and delayed calls, loads scenes by name and keeps the frame clock.
///
/// One world is current at a time (the newest alive); SceneObject::Create and Time read it.
/// A frame is: clock, starts, fixed steps, per-frame, routines, late per-frame, systems, end of
/// frame (destruction, scene change).
class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that SceneObject::Create and Time use; null when none exists.
    static World* Current() { return current; }

    /// Runs one frame that lasted the given real seconds (clamped to MAX_FRAME_SECONDS).
    void Tick(double unscaledSeconds);

    // --- Clock.
    float GetDeltaTime() const { return deltaTime; }
    float GetUnscaledDeltaTime() const { return unscaledDeltaTime; }
    double GetGameTime() const { return gameTime; }
    double GetUnscaledTime() const { return unscaledTime; }
    float GetTimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    std::int64_t GetFrameCount() const { return frameCount; }
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr double MAX_FRAME_SECONDS = 0.25;
    /// Physics steps per frame at most, so a slow frame cannot snowball.
    static constexpr int MAX_FIXED_STEPS = 8;

    // --- Objects.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    void Destroy(Object* object);
    /// Runs a builder that creates a hierarchy; no creation callback runs until the builder returns
    /// its root, so every component of the copy sees the whole copy.
    SceneObject* BuildHeld(const std::function<SceneObject*()>& builder);
    /// Roots in their order; children hang off their transforms.
    const std::vector<SceneObject*>& GetRoots() const { return roots; }
    SceneObject* FindObject(std::string_view path) const;
    std::size_t GetObjectCount() const { return objects.size(); }
    /// Every live component of a type (for tools and tests); the order is stable but not the scene's.
    template <class T>
    std::vector<T*> FindComponents() const
    {
        std::vector<T*> found;
        for (const auto& object : objects)
            for (const auto& component : object->GetAllComponents())
                if (auto* typed = dynamic_cast<T*>(component.get()); typed && !typed->IsDestroyRequested())
                    found.push_back(typed);
        return found;
    }

    // --- Scenes.
    using SceneBuilder = std::function<void(World&)>;
    /// Registers how a scene is built; scenes without a builder are read from the "Scenes/<name>" template.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    /// Loads a scene at the end of this frame: every root not kept across scenes is destroyed first.
    void LoadScene(const std::string& name);
    const std::string& GetSceneName() const { return sceneName; }
    /// Raised after a scene has been built, with its name.
    Event<const std::string&> sceneLoaded;

    // --- Application events, broadcast to every component of active objects.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- Systems.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system)
    {
        T* raw = system.get();
        systemsByType[std::type_index(typeid(T))] = raw;
        systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const
    {
        const auto it = systemsByType.find(std::type_index(typeid(T)));
        return it == systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// Takes a system out of the frame: it gets no further callbacks and is destroyed at once outside
    /// a frame, at the frame's end inside one (so a system may remove itself, or another, from inside
    /// its callbacks). A system this world does not hold is ignored.
    void RemoveSystem(const WorldSystem* system);
    /// Systems in the frame.
    std::size_t SystemCount() const;

    // --- Routines and delayed calls (components use these through their own operations).
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component* owner);
    void InvokeLater(Component* owner, const std::string& name, float delaySeconds);
    void CancelInvoke(const Component* owner, const std::string& name);
    bool IsInvoking(const Component* owner, const std::string& name) const;
    std::size_t GetRoutineCount() const { return routines.size(); }

private:
    friend class SceneObject;
    friend class Component;

    struct RoutineTask
    {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle root;
    };
    struct DelayedCall
    {
        Ref<Component> owner;
        std::string name;
        double at;
    };

    // Component lifecycle bookkeeping.
    void Attach(SceneObject& object, Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void RefreshComponent(Component& component);
    void RunCreation(SceneObject& object);
    void StartIncoming();
    void CompactStepLists();
    void StopUpdates(Component& component);

    void RunFixedSteps();
    void RunRoutines();
    void RunDelayedCalls();
    bool StepRoutine(RoutineTask& task);
    bool IsWaitOver(const RoutineWait& wait) const;
    void EndOfFrame();
    void DestroyNow(Object* object);
    void DestroyHierarchy(SceneObject& object);
    void FlushRemovedRoots();
    void FinishDestroy(Component& component);
    void BuildScene(const std::string& name);
    void Broadcast(const std::function<void(Component&)>& call);

    static inline World* current = nullptr;
    World* previous = nullptr;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<SceneObject*> roots;
    // The running components that override each per-frame step, in the order they started; a component
    // that overrides none (a renderer, a collider) is in none of them and costs a frame nothing. A
    // component that stops leaves a hole, closed at the end of the frame.
    std::vector<Component*> updateList;
    std::vector<Component*> fixedList;
    std::vector<Component*> lateList;
    std::vector<Component*> incomingList;
    /// The batch StartIncoming is starting; a component of it deactivated meanwhile is taken out.
    std::vector<Component*> startingList;
    bool stepListsHaveHoles = false;
    std::vector<Object*> pendingDestroy;
    // While the end of a frame destroys a batch, roots leave the root list in one pass afterwards (a
    // level's thousands of props would otherwise each search it); their objects are freed only then.
    bool batchingRoots = false;
    std::unordered_set<const SceneObject*> removedRoots;
    std::vector<std::unique_ptr<SceneObject>> graveyard;
    std::vector<RoutineTask> routines;
    std::vector<DelayedCall> delayedCalls;
    RoutineId lastRoutineId = 0;
    int holdDepth = 0;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders;
    std::string sceneName;
    std::string pendingScene;
    std::vector<std::unique_ptr<WorldSystem>> systems;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType;
    // Removed systems wait here until the frame's system callbacks are over; their slots are null.
    std::vector<std::unique_ptr<WorldSystem>> removedSystems;
    bool ticking = false;
    void ReleaseRemovedSystems();

    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
};

} // namespace engine
