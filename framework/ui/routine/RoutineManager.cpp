#include "framework/ui/routine/RoutineManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{
namespace
{
// Marks the handle finished when the routine's frame goes away, however it ends: run to completion,
// stopped, thrown, or taken down with its host.
struct FinishOnExit
{
    std::shared_ptr<RoutineHandle::State> state;
    FinishOnExit(std::shared_ptr<RoutineHandle::State> s) : state(std::move(s)) {}
    FinishOnExit(FinishOnExit&& other) noexcept : state(std::move(other.state)) {}
    FinishOnExit(const FinishOnExit&) = delete;
    ~FinishOnExit()
    {
        if (state)
        {
            state->running = false;
            state->stop = nullptr;
        }
    }
};

engine::Routine Tracked(engine::Routine inner, FinishOnExit /*guard*/) { co_await std::move(inner); }

engine::Routine DelayRoutine(float time, std::function<void()> callback)
{
    // A wait of zero would end within the frame that started it; the call belongs to a later frame.
    if (time <= 0.0f)
        co_await engine::NextFrame{};
    else
        co_await engine::WaitSeconds{time};
    if (callback)
        callback();
}
} // namespace

RoutineManager& RoutineManager::Instance()
{
    if (!instance)
        instance.reset(new RoutineManager());
    return *instance;
}

void RoutineManager::Shutdown() { instance.reset(); }

RoutineManager::RoutineManager()
{
    Utility::Debug::LogFM("RoutineManager init");
    GetRunObject();
}

RoutineHost* RoutineManager::GetRunObject()
{
    // The host lives in a world; when that world is gone (or none existed yet) make it anew.
    if (!_routineHost.IsAlive() && engine::World::Current())
    {
        engine::SceneObject* object = engine::SceneObject::Create("RoutineHost");
        object->SetKeepAcrossScenes(true);
        _routineHost = object->AddComponent<RoutineHost>();
    }
    return _routineHost.IsAlive() ? _routineHost.Get() : nullptr;
}

RoutineHandle RoutineManager::StartRoutine(engine::Routine routine)
{
    RoutineHost* host = GetRunObject();
    if (!host || !routine.IsValid())
        return {};
    std::erase_if(_started, [](const auto& entry) { return !entry.second.IsRunning(); });
    void* const frame = routine.Get().address();
    auto state = std::make_shared<RoutineHandle::State>();
    RoutineHandle handle(state);
    _started[frame] = handle;
    engine::Ref<RoutineHost> hostRef(host);
    // Set the stop action before starting: the routine may finish (and clear it) during its first step.
    auto idCell = std::make_shared<engine::RoutineId>(0);
    state->stop = [hostRef, idCell] {
        if (RoutineHost* alive = hostRef.Get(); alive && *idCell != 0)
            alive->StopRoutine(*idCell);
    };
    *idCell = host->StartRoutine(Tracked(std::move(routine), FinishOnExit(state)));
    return handle;
}

RoutineHandle RoutineManager::StartRoutine(const std::string& methodName)
{
    RoutineHost* host = GetRunObject();
    if (!host)
        return {};
    engine::Routine routine = host->MakeRoutine(methodName);
    if (!routine.IsValid())
    {
        Utility::Debug::LogFM("RoutineManager.StartRoutine.fail no routine named " + methodName);
        return {};
    }
    return StartRoutine(std::move(routine));
}

void RoutineManager::Stop(RoutineHandle routine)
{
    if (routine.IsEmpty() || !_routineHost.IsAlive())
        return;
    routine.Stop();
}

void RoutineManager::Stop(engine::Routine::Handle routine)
{
    const auto found = _started.find(routine.address());
    if (found == _started.end())
        return;
    const RoutineHandle handle = found->second;
    _started.erase(found);
    Stop(handle);
}

RoutineHandle RoutineManager::Delay(float time, std::function<void()> callback)
{
    return StartRoutine(DelayRoutine(time, std::move(callback)));
}

void RoutineManager::ExecuteOnMainThread(std::function<void()> action) { RoutineHost::Post(std::move(action)); }

} // namespace KorvelFramework
