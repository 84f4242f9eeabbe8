#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ServiceSlot.h"

namespace gamekit
{

/// The one live component of a kind in the scene (the countdown, the joystick, the follow camera, the
/// page controller): set when it is created, cleared when it goes, and read as null once destroyed.
/// Gamekit's shutdown empties every kind's slot.
template <class T> class SceneInstance
{
public:
    /// The live instance, or null.
    static T* Get()
    {
        const engine::Ref<T>& instance = Slot();
        return instance.IsAlive() ? instance.Get() : nullptr;
    }
    /// Makes this the instance (the newest one wins).
    static void Set(T* component) { Slot() = engine::Ref<T>(component); }
    /// Forgets the instance if it is this one.
    static void Clear(const T* component)
    {
        if (Slot().Get() == component)
            Slot().Reset();
    }

    /// Forgets the instance and the slot that held it.
    static void Shutdown() { slot.Shutdown(); }

private:
    static engine::Ref<T>& Slot() { return slot.Get(); }

    static inline engine::ServiceSlot<engine::Ref<T>> slot;
};

} // namespace gamekit
