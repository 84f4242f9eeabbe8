/*
 * Turns a list of configured text kinds into named object pools and later hands out one pooled
 * object for each text shown. ReadFields fills the list, Init makes the pools and records hash →
 * pool name in a map that the static methods share, and SpawnFloatingText goes from hash to name
 * to pool to object. Init must run before the first spawn, or the hash isn't found. A spawned
 * object needs no return call: it is free again once it is inactive.
 */
#include "gamekit/floating/FloatingTextController.h"

#include <map>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "gamekit/floating/FloatingTextBehavior.h"
#include "gamekit/pool/PoolManager.h"

namespace gamekit
{
namespace
{
// Kind hash → pool name (pools are looked up by name, so a destroyed pool is never used).
engine::ServiceSlot<std::map<std::int32_t, std::string>> kindsSlot;

std::map<std::int32_t, std::string>& Kinds() { return kindsSlot.Get(); }
} // namespace

std::int32_t FloatingTextController::StringToHash(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    // Bytes are read as unsigned, so a non-ASCII character isn't sign-extended and hashes the same
    // whether the platform's char is signed or not.
    for (const unsigned char c : name)
    {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void FloatingTextController::Init()
{
    engine::SceneObject* parent = container.empty() ? nullptr : engine::SceneObject::Find(container);
    if (!container.empty() && !parent)
        base::Log::Error("FloatingTextController.Init: no container \"" + container + "\"");
    for (const FloatingTextCase& kind : cases)
    {
        const std::int32_t hash = StringToHash(kind.name);
        // The first case to claim a hash keeps it; later ones are skipped, also when Init runs
        // again without a Release in between.
        if (Kinds().count(hash))
        {
            base::Log::Error("FloatingTextController.Init: floating text \"" + kind.name +
                               "\" is already registered");
            continue;
        }
        const std::string poolName = "FloatingText_" + kind.name;
        // After Release the kinds are forgotten but their pools may live on. Such a pool is taken
        // over as it stands, with the size, template and container it was made with.
        if (!PoolManager::HasPool(poolName))
        {
            Pool::Settings settings;
            settings.name = poolName;
            settings.prefab = engine::Resources::LoadTemplate(kind.templatePath);
            settings.size = kind.poolSize;
            settings.container = parent;
            // The kind stays unregistered, so spawning it later logs an error and gives null.
            if (!settings.prefab)
                continue; // logged by the loader
            PoolManager::AddPool(std::move(settings));
        }
        Kinds()[hash] = poolName;
    }
}

FloatingTextBehavior* FloatingTextController::SpawnFloatingText(std::int32_t hash, const std::string& text,
                                                                const glm::vec3& position,
                                                                const glm::quat& rotation, float scale)
{
    const auto it = Kinds().find(hash);
    if (it == Kinds().end())
    {
        base::Log::Error("FloatingTextController: floating text with hash " + std::to_string(hash) +
                           " isn't registered");
        return nullptr;
    }
    Pool* pool = PoolManager::GetPoolByName(it->second);
    engine::SceneObject* object = pool ? pool->GetPooledObject() : nullptr;
    if (!object)
        return nullptr;
    object->GetTransform().SetAsLastSibling();
    auto* floating = object->GetComponent<FloatingTextBehavior>();
    if (!floating)
    {
        base::Log::Error("FloatingTextController: the template of hash " + std::to_string(hash) +
                           " has no FloatingTextBehavior");
        // GetPooledObject has already activated the object; switching it off frees it again, so
        // failed spawns don't use up the pool.
        object->SetActive(false);
        return nullptr;
    }
    floating->Activate(text, position, rotation, scale);
    return floating;
}

void FloatingTextController::Release()
{
    Kinds().clear();
}

void FloatingTextController::ReadFields(FloatingTextController& controller, base::FieldReader& fields)
{
    controller.container = fields.String("container", controller.container);
    // Entries are added after those already in `cases`, and a missing "cases" adds nothing.
    const std::size_t count = fields.ArraySize("cases", false);
    base::FieldReader list = fields.Child("cases");
    for (std::size_t i = 0; i < count; ++i)
    {
        base::FieldReader entry = list.Element(i);
        FloatingTextCase kind;
        kind.name = entry.RequiredString("name");
        kind.templatePath = entry.RequiredString("template");
        kind.poolSize = entry.Int("poolSize", kind.poolSize);
        controller.cases.push_back(std::move(kind));
    }
}

void FloatingTextController::Shutdown()
{
    kindsSlot.Shutdown();
}

} // namespace gamekit
