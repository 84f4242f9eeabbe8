#pragma once

#include <memory>

namespace engine
{

class Object;

/// Shared between an object and every reference to it; cleared when the object is freed.
struct ObjectHandle
{
    Object* object = nullptr;
};

/// Base of scene objects and components: something that can be destroyed while others still refer to it.
class Object
{
public:
    Object() : handle(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
    virtual ~Object() { handle->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// True once destruction was requested; the object itself lives on until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested; }
    const std::shared_ptr<ObjectHandle>& GetHandle() const { return handle; }

protected:
    friend class World;
    bool destroyRequested = false;

private:
    std::shared_ptr<ObjectHandle> handle;
};

} // namespace engine
