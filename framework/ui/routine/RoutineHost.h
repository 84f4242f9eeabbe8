#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace KorvelFramework
{

/// The persistent component that hosts the framework's routines and, once per frame, runs the actions
/// other threads posted for the main thread.
class RoutineHost : public engine::Component
{
public:
    using RoutineFactory = std::function<engine::Routine()>;

    RoutineHost() = default;

    /// Queues an action for the main thread; the one operation any thread may call.
    static void Post(std::function<void()> action);
    /// Runs the actions queued so far (called each frame). Actions posted meanwhile wait for the next
    /// frame, so an action that posts itself again cannot keep a frame from ending.
    static void DrainMainThreadQueue();

    /// Makes a routine startable by name.
    void RegisterRoutine(const std::string& name, RoutineFactory factory);
    /// The registered routine of that name, newly made; an invalid routine when unknown.
    engine::Routine MakeRoutine(const std::string& name) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static inline std::mutex queueLock;
    static inline std::vector<std::function<void()>> executeOnMainThreadQueue;
    std::unordered_map<std::string, RoutineFactory> named;
};

} // namespace KorvelFramework
