/*
 * Runs a scene frame by frame: it builds and destroys objects and drives component callbacks,
 * systems, routines and delayed calls from Tick. An activated component waits in incomingList,
 * passes through startingList when its OnStart is due, and then sits in the step lists for the
 * callbacks it has. Deactivation only writes nulls into those lists, so running index loops stay
 * valid until CompactStepLists closes the holes. Destroy marks and queues objects, and EndOfFrame
 * frees them before a requested scene is built. Tick and StartRoutine make this world current
 * while they call out and put the former one back afterwards.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "base/FileWriter.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"

namespace engine
{
namespace
{
// Absorbs rounding in summed frame times: a clock at 9.9999995 already meets a due time of 10.
constexpr double TIME_EPSILON = 1e-6;

// A component's callback must never take the frame down with it.
template <class F>
void Guarded(Component& component, const char* step, F&& call)
{
    // Callers set created, running or started before coming here, so a callback that throws is
    // logged once and not retried in the next frame.
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        base::Log::Error(std::string("Component ") + step + " threw on " + component.GetSceneObject().GetName() + ": " +
                   error.what());
    }
}
} // namespace

// The initialiser reads the old current before the body replaces it, so the destructor can hand
// the role back.
World::World() : previous(current) { current = this; }

World::~World()
{
    World* const saved = current;
    // OnDisable and OnDestroy run below, and whatever they read through Time or World::Current()
    // has to come from this world.
    current = this;
    // Coroutine frames go first, while the components and objects they may refer to still exist.
    for (RoutineTask& task : routines)
        if (task.root)
            task.root.destroy();
    routines.clear();
    // DestroyNow erases each root from roots, so the loop needs its own copy.
    const std::vector<SceneObject*> rootList = roots;
    for (SceneObject* root : rootList)
        DestroyNow(root);
    objects.clear();
    // Systems outlive the objects, so GetSystem still works inside OnDestroy.
    systemsByType.clear();
    systems.clear();
    removedSystems.clear();
    current = saved == this ? previous : saved;
}


// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, SceneObject* parent)
{
    objects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject* object = objects.back().get();
    // Knowing its own place lets DestroyHierarchy remove an object from this list without a
    // search.
    object->objectIndex = objects.size() - 1;
    // Inside BuildHeld, RefreshComponent sees this flag and runs no callback until RunCreation
    // clears it.
    object->lifecycleHeld = holdDepth > 0;
    if (parent)
    {
        // The links are written directly because a new transform starts dirty: there is no cached
        // matrix to invalidate.
        object->transform.parent = &parent->transform;
        parent->transform.children.push_back(&object->transform);
        object->activeInHierarchy = parent->activeInHierarchy;
    }
    else
    {
        roots.push_back(object);
    }
    return object;
}

SceneObject* World::BuildHeld(const std::function<SceneObject*()>& builder)
{
    // A counter rather than a flag, because builders may nest: an inner call goes from 2 back to 1
    // and runs nothing, and the outer one reaches 0 and runs creation for its whole tree.
    ++holdDepth;
    SceneObject* root = nullptr;
    try
    {
        root = builder();
    }
    catch (...)
    {
        // Without this, one failing builder would leave every later object held.
        --holdDepth;
        throw;
    }
    --holdDepth;
    if (root && holdDepth == 0)
        RunCreation(*root);
    return root;
}

SceneObject* World::FindObject(std::string_view path) const
{
    // "Panel/Button/Label" looks for a root "Panel" and passes "Button/Label" on to FindChild;
    // without a slash the whole path is the root's name.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots)
    {
        if (root->GetName() != rootName || root->IsDestroyRequested())
            continue;
        if (slash == std::string_view::npos)
            return root;
        // Roots may share a name, so a miss under one goes on to the next.
        if (SceneObject* found = root->FindChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

void World::Destroy(Object* object)
{
    // A child already marked through its parent stops here and is not queued a second time.
    if (!object || object->destroyRequested)
        return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
    {
        // Mark the whole subtree so that references to children report it at once.
        std::vector<SceneObject*> stack{sceneObject};
        while (!stack.empty())
        {
            // This local hides the static World::current within the loop.
            SceneObject* current = stack.back();
            stack.pop_back();
            current->destroyRequested = true;
            for (const auto& component : current->components)
                component->destroyRequested = true;
            for (Transform* child : current->transform.children)
                stack.push_back(child->owner);
        }
    }
    object->destroyRequested = true;
    // Nothing is freed yet: pointers to the object stay valid until EndOfFrame works through the
    // queue.
    pendingDestroy.push_back(object);
}

// ---------------------------------------------------------------- lifecycle

void World::Attach(SceneObject& object, Component& component)
{
    component.owner = &object;
    component.transform = &object.GetTransform();
    RefreshComponent(component);
}

void World::RefreshComponent(Component& component)
{
    SceneObject& object = *component.owner;
    // An object that is inactive or held gets no OnCreate; the first refresh after both conditions
    // clear delivers it.
    const bool live = object.activeInHierarchy && !object.lifecycleHeld;
    if (live && !component.created)
    {
        component.created = true;
        Guarded(component, "OnCreate", [&] { component.OnCreate(); });
    }
    // The flags are read again because OnCreate may have switched off the component or its object,
    // which would leave live out of date.
    const bool shouldRun = live && component.enabled && object.activeInHierarchy && !object.lifecycleHeld;
    // Only a change of state calls anything, so refreshing a component twice in a row is harmless.
    if (shouldRun && !component.running)
        Activate(component);
    else if (!shouldRun && component.running)
        Deactivate(component);
}

void World::Activate(Component& component)
{
    component.running = true;
    component.incoming = true;
    // While incoming is set, slot is an index into the incoming batch; StartIncoming later turns
    // it into an index into updateList.
    component.slot = static_cast<int>(incomingList.size());
    incomingList.push_back(&component);
    // OnEnable runs at once, but OnStart and the step callbacks wait for the next StartIncoming. A
    // component enabled during OnUpdate is first updated in the next frame.
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void World::Deactivate(Component& component)
{
    component.running = false;
    if (component.incoming)
    {
        // A component may be deactivated by another's OnStart while its own batch is being started:
        // its slot then refers to that batch, not to the (new) incoming list.
        const auto slot = static_cast<std::size_t>(component.slot);
        // The pointer comparison tells which list the slot belongs to. With slot 2 and only one
        // new incoming entry, the first test fails and entry 2 of startingList is cleared instead.
        if (component.slot >= 0 && slot < incomingList.size() && incomingList[slot] == &component)
            incomingList[slot] = nullptr;
        else if (component.slot >= 0 && slot < startingList.size() && startingList[slot] == &component)
            startingList[slot] = nullptr;
        component.incoming = false;
    }
    else
    {
        // The entry is nulled, not erased: erasing would shift the entries behind it, spoiling
        // their stored slots and any loop now walking the list.
        if (component.slot >= 0)
            updateList[static_cast<std::size_t>(component.slot)] = nullptr;
        if (component.fixedSlot >= 0)
            fixedList[static_cast<std::size_t>(component.fixedSlot)] = nullptr;
        if (component.lateSlot >= 0)
            lateList[static_cast<std::size_t>(component.lateSlot)] = nullptr;
        stepListsHaveHoles = true;
    }
    // The slots are reset before OnDisable, because that callback may enable the component again
    // and Activate then stores a new slot that must survive.
    component.slot = -1;
    component.fixedSlot = -1;
    component.lateSlot = -1;
    component.incoming = false;
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::StopUpdates(Component& component)
{
    // For a component still incoming this flag is enough, as StartIncoming reads it before filling
    // updateList; its slot does not refer to updateList yet.
    component.hasUpdate = false;
    if (component.running && !component.incoming && component.slot >= 0)
    {
        updateList[static_cast<std::size_t>(component.slot)] = nullptr;
        component.slot = -1;
        stepListsHaveHoles = true;
    }
}

void World::RunCreation(SceneObject& object)
{
    // Released before the refresh, which would otherwise skip the components. Parents are thus
    // created before their children.
    object.lifecycleHeld = false;
    // The size is read on each pass, so components added by an OnCreate are covered too.
    for (std::size_t i = 0; i < object.components.size(); ++i)
        RefreshComponent(*object.components[i]);
    // Copied after the object's own callbacks, so children they add are included, while later
    // changes to the hierarchy cannot upset the loop.
    const std::vector<Transform*> childList = object.transform.children;
    for (Transform* child : childList)
        RunCreation(*child->owner);
}

void World::StartIncoming()
{
    startingList.clear();
    // The swap leaves incomingList empty, so a component enabled by an OnStart below waits for the
    // next frame instead of growing this batch.
    startingList.swap(incomingList);
    for (std::size_t i = 0; i < startingList.size(); ++i)
    {
        Component* component = startingList[i];
        if (!component)
            continue;
        // Cleared before OnStart, so that a component disabling itself there is removed from the
        // step lists by Deactivate.
        component->incoming = false;
        // Stays -1 for a component without a per-frame update, and Deactivate then leaves
        // updateList alone.
        component->slot = -1;
        if (component->hasUpdate)
        {
            component->slot = static_cast<int>(updateList.size());
            updateList.push_back(component);
        }
        if (component->hasFixedUpdate)
        {
            component->fixedSlot = static_cast<int>(fixedList.size());
            fixedList.push_back(component);
        }
        if (component->hasLateUpdate)
        {
            component->lateSlot = static_cast<int>(lateList.size());
            lateList.push_back(component);
        }
        // A component that was disabled and enabled again rejoins the lists but gets no second
        // OnStart.
        if (!component->started)
        {
            component->started = true;
            Guarded(*component, "OnStart", [&] { component->OnStart(); });
        }
    }
}

namespace
{
// Closes the holes of one step list, keeping the order, and tells each component its new place.
void Compact(std::vector<Component*>& list, int Component::*slot)
{
    // The write position never passes the read position, so packing in place is possible: A, null,
    // B becomes A, B, with B's slot going from 2 to 1.
    std::size_t write = 0;
    for (Component* component : list)
    {
        if (!component)
            continue;
        component->*slot = static_cast<int>(write);
        list[write++] = component;
    }
    list.resize(write);
}
} // namespace

void World::CompactStepLists()
{
    // Must not run while a step list is being walked, since moved entries would be skipped.
    // EndOfFrame calls it after all the steps.
    if (!stepListsHaveHoles)
        return;
    Compact(updateList, &Component::slot);
    Compact(fixedList, &Component::fixedSlot);
    Compact(lateList, &Component::lateSlot);
    stepListsHaveHoles = false;
}

// ---------------------------------------------------------------- frame

void World::Tick(double unscaledSeconds)
{
    World* const saved = current;
    current = this;
    ticking = true;

    // A stall of 3 s counts as 0.25 s, and a negative time as 0.
    unscaledDeltaTime = static_cast<float>(std::clamp(unscaledSeconds, 0.0, MAX_FRAME_SECONDS));
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    gameTime += deltaTime;
    ++frameCount;

    for (std::size_t i = 0; i < systems.size(); ++i) // a system may add or remove another
        if (systems[i])
            systems[i]->OnFrameBegin();
    // Before the fixed steps, so that OnStart precedes a component's first OnFixedUpdate.
    StartIncoming();
    RunFixedSteps();

    // Index loops over lists that only gain at their end (components started later are incoming) and
    // lose entries to holes: a step may switch other components off.
    for (std::size_t i = 0; i < updateList.size(); ++i)
        if (Component* component = updateList[i])
            Guarded(*component, "OnUpdate", [&] { component->OnUpdate(); });

    RunRoutines();
    RunDelayedCalls();

    for (std::size_t i = 0; i < lateList.size(); ++i)
        if (Component* component = lateList[i])
            Guarded(*component, "OnLateUpdate", [&] { component->OnLateUpdate(); });

    for (std::size_t i = 0; i < systems.size(); ++i) // a system may add or remove another
        if (systems[i])
            systems[i]->OnFrameEnd();
    EndOfFrame();
    ticking = false;
    // The emptied slots could not be erased earlier without shifting the systems under the index
    // loops above.
    ReleaseRemovedSystems();

    current = saved;
}

void World::RemoveSystem(const WorldSystem* system)
{
    const auto slot = std::find_if(systems.begin(), systems.end(),
                                   [system](const std::unique_ptr<WorldSystem>& held) { return held.get() == system; });
    // The null test matters because removed systems leave null slots, and a null argument would
    // match one of them.
    if (system == nullptr || slot == systems.end())
        return;
    // GetSystem stops finding the system at once, even though its destruction may wait for the end
    // of the frame.
    std::erase_if(systemsByType, [system](const auto& entry) { return entry.second == system; });
    // Moving the pointer out leaves a null slot, which the frame's loops skip.
    removedSystems.push_back(std::move(*slot));
    if (!ticking)
        ReleaseRemovedSystems();
}

std::size_t World::SystemCount() const
{
    return static_cast<std::size_t>(std::count_if(systems.begin(), systems.end(),
                                                  [](const std::unique_ptr<WorldSystem>& held) { return held != nullptr; }));
}

void World::ReleaseRemovedSystems()
{
    if (removedSystems.empty())
        return;
    std::erase(systems, nullptr);
    removedSystems.clear();
}

void World::RunFixedSteps()
{
    // Time short of a full step carries over: a 0.05 s frame runs two steps and leaves about 0.01
    // s for the next. At scale 0 nothing is added.
    fixedAccumulator += deltaTime;
    const float frameDelta = deltaTime;
    deltaTime = FIXED_STEP; // inside a physics step the step is the frame time
    int steps = 0;
    while (fixedAccumulator + TIME_EPSILON >= FIXED_STEP && steps < MAX_FIXED_STEPS)
    {
        for (std::size_t i = 0; i < fixedList.size(); ++i)
            if (Component* component = fixedList[i])
                Guarded(*component, "OnFixedUpdate", [&] { component->OnFixedUpdate(); });
        for (std::size_t i = 0; i < systems.size(); ++i)
            if (systems[i])
                systems[i]->OnFixedStep(FIXED_STEP);
        fixedAccumulator -= FIXED_STEP;
        ++steps;
    }
    // From an empty accumulator, a 0.25 s frame has room for 12 steps; 8 run and the remaining
    // 0.09 s or so is dropped.
    if (steps == MAX_FIXED_STEPS)
        fixedAccumulator = 0.0; // drop the backlog of a long stall
    // OnUpdate and what follows need the frame's own time again.
    deltaTime = frameDelta;
}

void World::EndOfFrame()
{
    // OnDestroy callbacks may queue further objects, so passes repeat until none are left.
    while (!pendingDestroy.empty())
    {
        // Hold handles: an entry may already be gone as part of an earlier entry's hierarchy.
        std::vector<std::shared_ptr<ObjectHandle>> batch;
        for (Object* object : pendingDestroy)
            batch.push_back(object->GetHandle());
        // Emptied before the callbacks run, so that what they queue lands in the next pass.
        pendingDestroy.clear();
        batchingRoots = true;
        for (const auto& handle : batch)
            if (handle->object)
                DestroyNow(handle->object);
        batchingRoots = false;
        FlushRemovedRoots();
    }
    // Finished and stopped tasks keep an empty entry until here, because the routine loops rely on
    // stable positions.
    std::erase_if(routines, [](const RoutineTask& task) { return !task.root; });
    CompactStepLists();
    if (!pendingScene.empty())
    {
        std::string name;
        // Taken out before building, so a LoadScene made by the new scene itself is kept for the
        // end of the next frame.
        name.swap(pendingScene);
        BuildScene(name);
    }
    Preferences::FlushIfChanged();
}

void World::DestroyNow(Object* object)
{
    object->destroyRequested = true;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
    {
        DestroyHierarchy(*sceneObject);
        return;
    }
    auto* component = static_cast<Component*>(object);
    SceneObject& owner = *component->owner;
    FinishDestroy(*component);
    // Erasing frees the component, so it comes after FinishDestroy has taken it out of the step
    // lists, routines and delayed calls.
    std::erase_if(owner.components, [component](const auto& c) { return c.get() == component; });
}

void World::FinishDestroy(Component& component)
{
    component.destroyRequested = true;
    // OnDisable comes before OnDestroy.
    if (component.running)
        Deactivate(component);
    // A component that never got OnCreate gets no OnDestroy either.
    if (component.created)
    {
        component.created = false;
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    StopRoutinesOf(&component);
    // An empty name cancels every delayed call of the component.
    CancelInvoke(&component, {});
}

void World::DestroyHierarchy(SceneObject& object)
{
    object.destroyRequested = true;
    // Each child erases itself from this object's children, so the loop walks a copy. Children are
    // destroyed before their parent's components.
    const std::vector<Transform*> childList = object.transform.children;
    for (Transform* child : childList)
        DestroyHierarchy(*child->owner);
    for (std::size_t i = 0; i < object.components.size(); ++i)
        FinishDestroy(*object.components[i]);
    const bool deferred = batchingRoots && object.transform.parent == nullptr;
    if (Transform* parent = object.transform.parent)
        std::erase(parent->children, &object.transform);
    else if (deferred)
        removedRoots.insert(&object);
    else
        std::erase(roots, &object);
    object.transform.parent = nullptr;
    // Swap-remove: the list's order is not the scene's order (roots and children keep that).
    const std::size_t index = object.objectIndex;
    assert(index < objects.size() && objects[index].get() == &object);
    // With five objects, removing index 1 moves the last one there and updates its stored index
    // from 4 to 1. If the object is itself the last, the swap changes nothing.
    std::swap(objects[index], objects.back());
    objects[index]->objectIndex = index;
    if (deferred)
        graveyard.push_back(std::move(objects.back())); // still listed as a root until the flush
    // Unless the object went to the graveyard, this frees it, and the reference must not be used
    // afterwards.
    objects.pop_back();
}

void World::FlushRemovedRoots()
{
    if (removedRoots.empty())
        return;
    std::erase_if(roots, [this](const SceneObject* root) { return removedRoots.contains(root); });
    removedRoots.clear();
    // Freed only now that roots no longer points to these objects.
    graveyard.clear();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) { sceneBuilders[name] = std::move(builder); }

// Only notes the name: a second call in the same frame replaces the first.
void World::LoadScene(const std::string& name) { pendingScene = name; }

void World::BuildScene(const std::string& name)
{
    const std::vector<SceneObject*> rootList = roots;
    for (SceneObject* root : rootList)
        if (!root->keepAcrossScenes)
            DestroyNow(root);
    sceneName = name;
    // A registered builder wins over a template of the same name.
    if (const auto it = sceneBuilders.find(name); it != sceneBuilders.end())
    {
        it->second(*this);
    }
    else if (const auto scene = Resources::LoadTemplate("Scenes/" + name))
    {
        scene->Instantiate(nullptr);
    }
    else
    {
        base::Log::Error("World.LoadScene: no scene named \"" + name + "\"");
        return;
    }
    // Not reached for an unknown name, so listeners hear only of scenes that were built.
    sceneLoaded.Invoke(name);
}

// ---------------------------------------------------------------- application events

void World::Broadcast(const std::function<void(Component&)>& call)
{
    // Collected first, because a callback may create objects and so move the list being walked.
    // The references also let targets that have gone since be skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& object : objects)
        for (const auto& component : object->components)
            if (component->running)
                targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets)
        if (Component* component = target.Get())
            Guarded(*component, "application event", [&] { call(*component); });
}

void World::SendApplicationFocus(bool focused)
{
    Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
    // What the game saved on losing focus is on disk before the player moves on (bounded).
    if (!focused)
        base::FileWriter::Instance().Flush();
}

void World::SendApplicationPause(bool paused)
{
    Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
    // A paused application may be killed without another word.
    if (paused)
    {
        Preferences::SaveIfChanged();
        base::FileWriter::Instance().Flush();
    }
}

void World::SendApplicationQuit()
{
    // The broadcast comes first, so preferences changed by these callbacks are still saved.
    Broadcast([](Component& c) { c.OnApplicationQuit(); });
    Preferences::SaveIfChanged();
    base::FileWriter::Instance().Flush();
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component* owner, Routine routine)
{
    // Ids start at 1, so 0 can mean that nothing was started.
    if (!routine.IsValid())
        return 0;
    World* const saved = current;
    current = this;
    const RoutineId id = ++lastRoutineId;
    // Release hands the coroutine over to this list, which from now on has to destroy it.
    routines.push_back({id, Ref<Component>(owner), routine.Release()});
    // Run at once up to the first wait; the task may move in memory, so work on a copy.
    RoutineTask task = routines.back();
    const bool finished = StepRoutine(task);
    // Looked up by id, as the list may have grown during the step. An empty root means the routine
    // was stopped meanwhile and is already destroyed.
    for (RoutineTask& stored : routines)
    {
        if (stored.id != id)
            continue;
        if (finished && stored.root)
        {
            stored.root.destroy();
            stored.root = {};
        }
        break;
    }
    current = saved;
    return id;
}

void World::StopRoutine(RoutineId id)
{
    for (RoutineTask& task : routines)
    {
        // Resetting the owner serves as the stop request for a running routine: RunRoutines
        // destroys a task whose owner is empty.
        if (task.id == id && task.root)
        {
            // Destroying a suspended coroutine is safe; one that is running stops at its next wait.
            if (!task.root.done() && task.root.promise().wait.kind == RoutineWait::Kind::None)
                task.owner.Reset();
            else
            {
                task.root.destroy();
                task.root = {};
            }
        }
    }
}

void World::StopRoutinesOf(const Component* owner)
{
    // StopRoutine empties entries but never erases them, so calling it inside this loop is sound.
    for (RoutineTask& task : routines)
        if (task.root && task.owner.Get() == owner)
            StopRoutine(task.id);
}

bool World::IsWaitOver(const RoutineWait& wait) const
{
    switch (wait.kind)
    {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Child:
        // A leaf still marked Child has had its nested routine finish, so it may go on.
        return true;
    case RoutineWait::Kind::GameTime:
        // Game time stands still at time scale 0, and so does this wait; the real-time wait below
        // goes on.
        return gameTime + TIME_EPSILON >= wait.until;
    case RoutineWait::Kind::RealTime:
        return unscaledTime + TIME_EPSILON >= wait.until;
    case RoutineWait::Kind::Frame:
        return frameCount >= wait.frame;
    case RoutineWait::Kind::Condition:
        return !wait.condition || wait.condition();
    }
    return true;
}

bool World::StepRoutine(RoutineTask& task)
{
    Routine::Handle root = task.root;
    while (true)
    {
        Routine::Handle parent;
        Routine::Handle leaf = root;
        // Only the innermost routine can be resumed; the ones above it wait for it to finish.
        while (leaf.promise().child)
        {
            parent = leaf;
            leaf = leaf.promise().child;
        }
        if (!IsWaitOver(leaf.promise().wait))
            return false;
        // Cleared before resuming, so an old wait cannot be taken for a new one and StopRoutine
        // can recognise a running root by its empty wait.
        leaf.promise().wait = {};
        leaf.resume();
        if (leaf.promise().error)
        {
            try
            {
                std::rethrow_exception(leaf.promise().error);
            }
            catch (const std::exception& error)
            {
                base::Log::Error(std::string("Routine threw: ") + error.what());
            }
            catch (...)
            {
                base::Log::Error("Routine threw an unknown exception");
            }
            // An error in a nested routine ends the whole chain: the caller is told it finished
            // and destroys the root.
            return true;
        }
        if (leaf.done())
        {
            if (!parent)
                return true;
            // Unlinked before the destroy, or the next search for the leaf would follow a dead
            // handle.
            parent.promise().child = {};
            leaf.destroy();
            continue; // the parent goes on in the same frame
        }
        // If A begins to wait for B, A now has a child, so the loop turns to B in this same call
        // and returns once B waits.
        if (!leaf.promise().child)
            return false;
        // It began waiting for a nested routine: run that one up to its first wait now.
    }
}

void World::RunRoutines()
{
    for (std::size_t i = 0; i < routines.size(); ++i)
    {
        // A copy, because a routine that starts another may make the vector reallocate. Routines
        // appended meanwhile are reached by this same loop.
        RoutineTask task = routines[i];
        if (!task.root)
            continue;
        Component* owner = task.owner.Get();
        if (!owner || owner->IsDestroyRequested())
        {
            routines[i].root.destroy();
            routines[i].root = {};
            continue;
        }
        // The routine is held, not stopped. Its due time is absolute, so a timed wait may already
        // be over when the object becomes active again.
        if (!owner->GetSceneObject().IsActiveInHierarchy())
            continue;
        const RoutineId id = task.id;
        const bool finished = StepRoutine(task);
        // The list may have grown while the routine ran; find the task again by index and id.
        if (i < routines.size() && routines[i].id == id && routines[i].root && (finished || !routines[i].owner))
        {
            routines[i].root.destroy();
            routines[i].root = {};
        }
    }
}

// ---------------------------------------------------------------- delayed calls

void World::InvokeLater(Component* owner, const std::string& name, float delaySeconds)
{
    // Due on the scaled clock: at game time 10, a delay of 2.5 gives 12.5. A negative delay counts
    // as 0, which from OnUpdate still runs in the same frame.
    delayedCalls.push_back({Ref<Component>(owner), name, gameTime + std::max(0.0f, delaySeconds)});
}

void World::CancelInvoke(const Component* owner, const std::string& name)
{
    std::erase_if(delayedCalls, [&](const DelayedCall& call) {
        return call.owner.Get() == owner && (name.empty() || call.name == name);
    });
}

bool World::IsInvoking(const Component* owner, const std::string& name) const
{
    return std::any_of(delayedCalls.begin(), delayedCalls.end(), [&](const DelayedCall& call) {
        return call.owner.Get() == owner && (name.empty() || call.name == name);
    });
}

void World::RunDelayedCalls()
{
    if (delayedCalls.empty())
        return;
    // Due calls are moved out first, so a callback may use InvokeLater freely; a call it adds
    // waits until the next frame even with delay 0.
    std::vector<DelayedCall> due;
    std::erase_if(delayedCalls, [&](const DelayedCall& call) {
        if (call.at > gameTime + TIME_EPSILON)
            return false;
        due.push_back(call);
        return true;
    });
    // Calls due at 10.1 run before those due at 10.3, and equal times keep the order in which they
    // were requested.
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) { return a.at < b.at; });
    for (const DelayedCall& call : due)
    {
        Component* owner = call.owner.Get();
        // An earlier call in this batch may have destroyed the owner, so it is checked just before
        // each one.
        if (!owner || owner->IsDestroyRequested())
            continue;
        const auto it = owner->invokables.find(call.name);
        // A name the component has not registered is passed over silently.
        if (it != owner->invokables.end())
            Guarded(*owner, "Invoke", [&] { it->second(); });
    }
}

} // namespace engine
