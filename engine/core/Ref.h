#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine
{

/// A reference that knows when its object has been freed: Get() returns null from then on.
/// Code that asks "does it still exist" holds one of these instead of a raw pointer.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(T* object) : handle(object ? object->GetHandle() : nullptr) {}

    /// The object, or null when it was never set or has been freed.
    T* Get() const { return handle && handle->object ? static_cast<T*>(handle->object) : nullptr; }
    /// True while the object exists and no destruction was requested for it.
    bool IsAlive() const
    {
        const T* object = Get();
        return object && !object->IsDestroyRequested();
    }
    void Reset() { handle.reset(); }

    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::shared_ptr<ObjectHandle> handle;
};

} // namespace engine
