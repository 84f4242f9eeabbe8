/*
 * Puts timers on scene objects and starts them, keeping no list of its own. Start and
 * ImmediateStart both go through Create, which picks the object, adds the component, fills it and
 * sets it running. Shutdown therefore leaves existing timers in place.
 */
#include "framework/ui/timer/TimerManager.h"

#include "framework/core/utility/Debug.h"
#include "framework/ui/routine/RoutineManager.h"

namespace KorvelFramework
{

TimerManager& TimerManager::Instance()
{
    if (!instance)
        instance.reset(new TimerManager());
    return *instance;
}

void TimerManager::Shutdown() { instance.reset(); }

TimerManager::TimerManager() { Utility::Debug::LogFM("TimerManager.init"); }

TimerObject* TimerManager::Create(TimerObject::Callback callback, float duration, engine::SceneObject* runObject,
                                  std::any custom)
{
    if (!runObject)
        if (RoutineHost* host = RoutineManager::Instance().GetRunObject())
            runObject = &host->GetSceneObject();
    // Covers both a missing host, as when no world exists, and an object already due for
    // destruction.
    if (!runObject || runObject->IsDestroyRequested())
    {
        Utility::Debug::LogFM("TimerManager.Create.fail runObject not exit");
        return nullptr;
    }
    TimerObject* timer = runObject->AddComponent<TimerObject>();
    timer->SetData(std::move(callback), duration, std::move(custom));
    timer->StartTimer();
    return timer;
}

TimerObject* TimerManager::Start(TimerObject::Callback callback, float duration, engine::SceneObject* runObject,
                                 std::any custom)
{
    return Create(std::move(callback), duration, runObject, std::move(custom));
}

TimerObject* TimerManager::ImmediateStart(TimerObject::Callback callback, float duration,
                                          engine::SceneObject* runObject, std::any custom)
{
    TimerObject* timer = Create(std::move(callback), duration, runObject, std::move(custom));
    // Create has already started the timer; this resets its current time and fires, so the
    // callback runs before the caller receives the pointer.
    if (timer)
        timer->ImmediateStart();
    return timer;
}

} // namespace KorvelFramework
