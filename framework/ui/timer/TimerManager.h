#pragma once

#include <memory>

#include <any>

#include "engine/core/SceneObject.h"
#include "framework/ui/timer/TimerObject.h"

namespace KorvelFramework
{

/// Adds repeating frame-driven timers to scene objects; a timer lives and dies with its object.
class TimerManager
{
public:
    /// The process-wide manager.
    static TimerManager& Instance();
    /// Destroys the service; the next Instance() creates it afresh (GI::Shutdown calls this).
    static void Shutdown();

    /// A running timer on `runObject` (the routine host's object when null); null (and logged) when
    /// there is no object to put it on.
    TimerObject* Start(TimerObject::Callback callback, float duration, engine::SceneObject* runObject = nullptr,
                       std::any custom = {});
    /// As Start, and fires once at once.
    TimerObject* ImmediateStart(TimerObject::Callback callback, float duration,
                                engine::SceneObject* runObject = nullptr, std::any custom = {});

    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

private:
    static inline std::unique_ptr<TimerManager> instance;
    TimerManager();
    TimerObject* Create(TimerObject::Callback callback, float duration, engine::SceneObject* runObject,
                        std::any custom);
};

} // namespace KorvelFramework
