#pragma once

#include <memory>
#include <string>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"

namespace KorvelFramework
{

class ObjectPool;

/// The object-pool service as the registry hands it out.
class IObjectPoolManager
{
public:
    virtual ~IObjectPoolManager() = default;

    /// Makes the persistent, hidden host under which every pool lives.
    virtual void InitPoolManager() = 0;
    /// CreatePool with no default parent and local positions kept.
    virtual ObjectPool* CreatePool(const std::string& name, std::shared_ptr<const engine::ObjectTemplate> source,
                                   int maxCacheSize) = 0;
    /// A new pool, or the existing one of that name with only its default parent and flag replaced.
    virtual ObjectPool* CreatePool(const std::string& name, std::shared_ptr<const engine::ObjectTemplate> source,
                                   engine::SceneObject* parent, bool instantiateInWorldSpace, int maxCacheSize) = 0;
    /// The pool of that name, or null.
    virtual ObjectPool* GetPool(const std::string& name) = 0;
    /// Clears and forgets one pool.
    virtual void DestroyPool(const std::string& name) = 0;
    /// Clears and forgets every pool.
    virtual void DestroyAllPool() = 0;
};

} // namespace KorvelFramework
