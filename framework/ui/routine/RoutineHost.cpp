#include "framework/ui/routine/RoutineHost.h"

#include <exception>

#include "base/Log.h"
#include "engine/core/SceneObject.h"

namespace KorvelFramework
{

void RoutineHost::Post(std::function<void()> action)
{
    if (!action)
        return;
    std::lock_guard lock(queueLock);
    executeOnMainThreadQueue.push_back(std::move(action));
}

void RoutineHost::DrainMainThreadQueue()
{
    // Swap the whole queue out under the lock and run the snapshot outside it, so a slow action never
    // blocks a posting thread and an action may post again without deadlocking.
    std::vector<std::function<void()>> snapshot;
    {
        std::lock_guard lock(queueLock);
        snapshot.swap(executeOnMainThreadQueue);
    }
    for (const auto& action : snapshot)
    {
        try
        {
            action();
        }
        catch (const std::exception& error)
        {
            base::Log::Error(std::string("RoutineHost.ExecuteOnMainThread exception: ") + error.what());
        }
        catch (...)
        {
            base::Log::Error("RoutineHost.ExecuteOnMainThread exception: unknown");
        }
    }
}

void RoutineHost::RegisterRoutine(const std::string& name, RoutineFactory factory) { named[name] = std::move(factory); }

engine::Routine RoutineHost::MakeRoutine(const std::string& name) const
{
    const auto it = named.find(name);
    return it == named.end() || !it->second ? engine::Routine() : it->second();
}

void RoutineHost::OnCreate() { GetSceneObject().SetKeepAcrossScenes(true); }

void RoutineHost::OnUpdate() { DrainMainThreadQueue(); }

} // namespace KorvelFramework
