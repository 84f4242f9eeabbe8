/*
 * Keeps a map from name to object pool, where a pool is a component on its own scene object,
 * parented under one shared inactive host. Creating a pool looks the name up first, then makes
 * sure the host is alive, then builds the pool and records it. Host and pools are held through
 * Refs and checked with IsAlive before use, because a scene object can go away while the manager
 * still remembers it.
 */
#include "framework/core/pool/ObjectPoolManager.h"

#include "engine/core/World.h"
#include "framework/core/utility/Debug.h"

namespace KorvelFramework
{

ObjectPoolManager& ObjectPoolManager::Instance()
{
    if (!instance)
        instance.reset(new ObjectPoolManager());
    return *instance;
}

void ObjectPoolManager::Shutdown() { instance.reset(); }

ObjectPoolManager::ObjectPoolManager()
{
    InitPoolManager();
    Utility::Debug::LogFM("ObjectPoolManager init");
}

void ObjectPoolManager::InitPoolManager()
{
    // Does nothing while the host lives, so repeated calls are harmless. Without a world the host
    // stays unset, and CreatePool tries again later.
    if (host.IsAlive() || !engine::World::Current())
        return;
    engine::SceneObject* object = engine::SceneObject::Create("ObjectPoolManager");
    object->SetKeepAcrossScenes(true);
    object->SetActive(false);
    host = object;
}

ObjectPool* ObjectPoolManager::CreatePool(const std::string& name, std::shared_ptr<const engine::ObjectTemplate> source,
                                          int maxCacheSize)
{
    return CreatePool(name, std::move(source), nullptr, false, maxCacheSize);
}

ObjectPool* ObjectPoolManager::CreatePool(const std::string& name, std::shared_ptr<const engine::ObjectTemplate> source,
                                          engine::SceneObject* parent, bool instantiateInWorldSpace, int maxCacheSize)
{
    // A name that is already in use gives back its existing pool: only the parent settings are
    // applied, while the new source and maxCacheSize are ignored. The short overload therefore
    // sets a null parent on such a pool.
    if (ObjectPool* existing = GetPool(name))
    {
        existing->SetParent(parent, instantiateInWorldSpace);
        return existing;
    }
    if (!source)
    {
        Utility::Debug::LogFM("ObjectPoolManager.CreatePool.fail no template for " + name);
        return nullptr;
    }
    // The host belongs to a world; after the world changed (or before one existed) make a new one.
    InitPoolManager();
    if (!host.IsAlive())
    {
        Utility::Debug::LogFM("ObjectPoolManager.CreatePool.fail no world for " + name);
        return nullptr;
    }
    // Under the inactive host first, so the parked template copy never runs its creation callbacks.
    engine::SceneObject* object = engine::SceneObject::Create(name, host.Get());
    ObjectPool* pool = object->AddComponent<ObjectPool>();
    pool->Init(std::move(source), parent, instantiateInWorldSpace, maxCacheSize);
    // GetPool has already erased any dead entry under this name, so this never replaces a live
    // pool.
    dict[name] = pool;
    return pool;
}

ObjectPool* ObjectPoolManager::GetPool(const std::string& name)
{
    const auto it = dict.find(name);
    if (it == dict.end())
        return nullptr;
    // A lookup can change the map: an entry whose pool is gone is dropped here, which lets
    // CreatePool reuse the name.
    if (!it->second.IsAlive())
    {
        dict.erase(it);
        return nullptr;
    }
    return it->second.Get();
}

void ObjectPoolManager::DestroyPool(const std::string& name)
{
    const auto it = dict.find(name);
    if (it == dict.end())
        return;
    // Only a living pool can be cleared, but the name is forgotten either way.
    if (it->second.IsAlive())
        it->second->Clear();
    dict.erase(it);
}

void ObjectPoolManager::DestroyAllPool()
{
    for (auto& [name, pool] : dict)
        if (pool.IsAlive())
            pool->Clear();
    dict.clear();
}

} // namespace KorvelFramework
