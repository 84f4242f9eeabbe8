/*
 * Owns the pools in one map keyed by name and hands out plain pointers to them. A pointer stays
 * valid while other pools come and go, but not past its own pool's destruction. Both destroy
 * methods clear a pool before dropping it, because Pool's destructor has no step that destroys the
 * scene objects.
 */
#include "gamekit/pool/PoolManager.h"

#include <map>
#include <memory>

#include "base/Log.h"
#include "engine/core/ServiceSlot.h"

namespace gamekit
{
namespace
{
engine::ServiceSlot<std::map<std::string, std::unique_ptr<Pool>>> poolsSlot;

std::map<std::string, std::unique_ptr<Pool>>& Pools() { return poolsSlot.Get(); }
} // namespace

Pool* PoolManager::AddPool(Pool::Settings settings)
{
    auto& pools = Pools();
    if (const auto it = pools.find(settings.name); it != pools.end())
    {
        base::Log::Error("PoolManager.AddPool: a pool named \"" + settings.name + "\" already exists");
        return it->second.get();
    }
    // Copied before `settings` is moved into the pool, since the name is still needed as the map
    // key.
    const std::string name = settings.name;
    auto pool = std::make_unique<Pool>(std::move(settings));
    Pool* raw = pool.get();
    pools.emplace(name, std::move(pool));
    return raw;
}

Pool* PoolManager::GetPoolByName(const std::string& name)
{
    auto& pools = Pools();
    if (const auto it = pools.find(name); it != pools.end())
        return it->second.get();
    base::Log::Error("PoolManager.GetPoolByName: no pool named \"" + name + "\"");
    return nullptr;
}

// Logs nothing when the name is missing, unlike GetPoolByName, so it suits a check before AddPool.
bool PoolManager::HasPool(const std::string& name)
{
    return Pools().count(name) > 0;
}

void PoolManager::DestroyPool(const std::string& name)
{
    auto& pools = Pools();
    if (const auto it = pools.find(name); it != pools.end())
    {
        it->second->Clear();
        pools.erase(it);
    }
}

void PoolManager::DestroyAllPools()
{
    for (auto& [name, pool] : Pools())
        pool->Clear();
    Pools().clear();
}

void PoolManager::Shutdown()
{
    poolsSlot.Shutdown();
}

} // namespace gamekit
