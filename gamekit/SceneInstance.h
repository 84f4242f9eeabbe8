#pragma once

#include "engine/core/Ref.h"

namespace gamekit
{

/// The one live component of a kind in the scene (the countdown, the joystick, the follow camera, the
/// page controller): set when it is created, cleared when it goes, and read as null once destroyed.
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

private:
    static engine::Ref<T>& Slot()
    {
        static engine::Ref<T> instance;
        return instance;
    }
};

} // namespace gamekit
