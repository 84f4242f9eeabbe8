#pragma once

#include <memory>

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/core/RoutineHandle.h"
#include "framework/ui/routine/RoutineHost.h"

namespace KorvelFramework
{

/// Runs the framework's routines (work that resumes on later frames) on one persistent host object,
/// so they survive scene loads and depend on no screen. Main thread only, except ExecuteOnMainThread.
class RoutineManager
{
public:
    /// The process-wide manager (makes the "RoutineHost" object on first use when a world exists).
    static RoutineManager& Instance();
    /// Destroys the service; the next Instance() creates it afresh (GI::Shutdown calls this).
    static void Shutdown();

    /// The host component; null while no world exists.
    RoutineHost* GetRunObject();
    /// Starts a routine on the host (it runs at once up to its first wait); empty handle without a host.
    RoutineHandle StartRoutine(engine::Routine routine);
    /// Starts the routine registered on the host under `methodName`; empty handle when unknown.
    RoutineHandle StartRoutine(const std::string& methodName);
    /// Stops a routine; an empty or finished handle does nothing.
    void Stop(RoutineHandle routine);
    /// Stops the routine started from this routine object (its coroutine, engine::Routine::Get() taken
    /// before StartRoutine); a routine that has ended, or was never started here, names nothing.
    void Stop(engine::Routine::Handle routine);
    /// Calls `callback` after `time` seconds of scaled game time (0: on the next frame, never at once).
    RoutineHandle Delay(float time, std::function<void()> callback);
    /// Queues an action to run on the main thread during the next frame; callable from any thread.
    static void ExecuteOnMainThread(std::function<void()> action);

    RoutineManager(const RoutineManager&) = delete;
    RoutineManager& operator=(const RoutineManager&) = delete;

private:
    static inline std::unique_ptr<RoutineManager> instance;
    RoutineManager();

    engine::Ref<RoutineHost> _routineHost;
    /// The routines started here by their coroutine, so Stop can find one by its routine object;
    /// ended ones are dropped as others start.
    std::unordered_map<void*, RoutineHandle> _started;
};

} // namespace KorvelFramework
