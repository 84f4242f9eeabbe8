/*
 * Hands out scene objects and uses each one's own active flag as the record of whether it is
 * taken. Nobody has to report a return: deactivating an object is enough for the next search to
 * find it. Objects are held through references that can tell when their target is gone, and
 * AddObject makes both the first ones and any added later.
 */
#include "gamekit/pool/Pool.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"

namespace gamekit
{

// `container` reads the member `settings`, not the moved-from parameter; this relies on `settings`
// being declared first in the class.
Pool::Pool(Settings poolSettings) : settings(std::move(poolSettings)), container(settings.container)
{
    if (!settings.factory && !settings.prefab)
        base::Log::Error("Pool \"" + settings.name + "\" has neither a template nor a factory");
    for (int i = 0; i < settings.size; ++i)
        if (engine::SceneObject* object = AddObject())
            object->SetActive(false);
}

Pool::~Pool() = default;

engine::SceneObject* Pool::AddObject()
{
    engine::SceneObject* parent = container.IsAlive() ? container.Get() : nullptr;
    engine::SceneObject* object = nullptr;
    if (settings.factory)
        object = settings.factory(parent);
    else if (settings.prefab)
        object = settings.prefab->Instantiate(parent);
    if (object)
        objects.emplace_back(object);
    return object;
}

void Pool::DropDead()
{
    std::erase_if(objects, [](const engine::Ref<engine::SceneObject>& object) { return !object.IsAlive(); });
}

engine::SceneObject* Pool::GetPooledObject(bool activate)
{
    // The loop below uses the objects unchecked, so dead ones must go first. It also makes the
    // size test count live ones: with size 10, no growth allowed and one taken object destroyed, 9
    // remain and a replacement may be made.
    DropDead();
    engine::SceneObject* found = nullptr;
    for (const auto& object : objects)
        if (!object->IsActiveSelf())
        {
            found = object.Get();
            break;
        }
    if (!found)
    {
        if (!settings.autoSizeIncrement && static_cast<int>(objects.size()) >= settings.size)
        {
            base::Log::Warning("Pool \"" + settings.name + "\" is empty and may not grow");
            return nullptr;
        }
        found = AddObject();
        if (!found)
            return nullptr;
    }
    // With `activate` false the object stays inactive and so still counts as free; the next call
    // may return the same one unless the caller activates it.
    found->SetActive(activate);
    return found;
}

void Pool::ReturnToPoolEverything(bool resetParent)
{
    DropDead();
    engine::Transform* home = container.IsAlive() ? &container->GetTransform() : nullptr;
    for (const auto& object : objects)
    {
        object->SetActive(false);
        if (resetParent && object->GetTransform().GetParent() != home)
            object->GetTransform().SetParent(home, false);
    }
}

void Pool::Clear()
{
    for (const auto& object : objects)
        if (object.IsAlive())
            engine::SceneObject::Destroy(object.Get());
    objects.clear();
}

int Pool::GetSize() const
{
    return static_cast<int>(
        std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o.IsAlive(); }));
}

int Pool::GetFreeCount() const
{
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [](const auto& o) { return o.IsAlive() && !o->IsActiveSelf(); }));
}

} // namespace gamekit
