#pragma once

#include <memory>

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "framework/core/pool/IObjectPoolManager.h"
#include "framework/core/pool/ObjectPool.h"

namespace KorvelFramework
{

/// Keeps named pools of reusable copies under one persistent, inactive host object, so pooled copies
/// survive scene loads and stay hidden while parked.
class ObjectPoolManager : public IObjectPoolManager
{
public:
    /// The process-wide manager.
    static ObjectPoolManager& Instance();
    /// Destroys the service; the next Instance() creates it afresh (GI::Shutdown calls this).
    static void Shutdown();

    /// See IObjectPoolManager::InitPoolManager. Without a world the host is made on first use instead.
    void InitPoolManager() override;
    /// See IObjectPoolManager::CreatePool.
    ObjectPool* CreatePool(const std::string& name, std::shared_ptr<const engine::ObjectTemplate> source,
                           int maxCacheSize) override;
    /// See IObjectPoolManager::CreatePool.
    ObjectPool* CreatePool(const std::string& name, std::shared_ptr<const engine::ObjectTemplate> source,
                           engine::SceneObject* parent, bool instantiateInWorldSpace, int maxCacheSize) override;
    /// See IObjectPoolManager::GetPool.
    ObjectPool* GetPool(const std::string& name) override;
    /// See IObjectPoolManager::DestroyPool.
    void DestroyPool(const std::string& name) override;
    /// See IObjectPoolManager::DestroyAllPool.
    void DestroyAllPool() override;

    /// The hidden host object (null until a world exists).
    engine::SceneObject* GetHost() const { return host.Get(); }

    ObjectPoolManager(const ObjectPoolManager&) = delete;
    ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

private:
    static inline std::unique_ptr<ObjectPoolManager> instance;
    ObjectPoolManager();

    std::map<std::string, engine::Ref<ObjectPool>> dict;
    engine::Ref<engine::SceneObject> host;
};

} // namespace KorvelFramework
