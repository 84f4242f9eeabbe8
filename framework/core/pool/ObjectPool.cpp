/*
 * Hands out copies of one template and takes them back onto a stack. Init must run before the
 * first Acquire, because new copies come from the stored source. The size limit counts parked
 * copies only, not those in use.
 */
#include "framework/core/pool/ObjectPool.h"

#include <algorithm>
#include <cassert>

namespace KorvelFramework
{
namespace
{
engine::Transform* TransformOf(engine::SceneObject* object) { return object ? &object->GetTransform() : nullptr; }
} // namespace

void ObjectPool::Init(std::shared_ptr<const engine::ObjectTemplate> templateSource, engine::SceneObject* parent,
                      bool worldSpace, int maxSize)
{
    assert(templateSource && "a pool needs a template");
    source = std::move(templateSource);
    defaultParent = parent;
    instantiateInWorldSpace = worldSpace;
    maxCacheSize = maxSize;
    templateObject = source->Instantiate(&GetSceneObject());
}

engine::SceneObject* ObjectPool::Acquire() { return Acquire(defaultParent.Get(), instantiateInWorldSpace); }

engine::SceneObject* ObjectPool::Acquire(engine::SceneObject* parent, bool worldSpace)
{
    engine::SceneObject* copy = nullptr;
    // Pops until a live copy turns up: with A alive below a dead B, B is dropped and A returned.
    while (!copy && !pool.empty())
    {
        // A parked copy someone else destroyed is simply forgotten.
        if (pool.back().IsAlive())
            copy = pool.back().Get();
        pool.pop_back();
    }
    if (!copy)
        copy = source->Instantiate(nullptr);
    copy->GetTransform().SetParent(TransformOf(parent), worldSpace);
    return copy;
}

void ObjectPool::Release(engine::SceneObject* e)
{
    if (!e || e->IsDestroyRequested())
        return;
    const bool parked = std::any_of(pool.begin(), pool.end(), [e](const auto& ref) { return ref.Get() == e; });
    if (parked)
        return;
    // With a limit of 2 and two copies parked, a third is destroyed; a limit of 0 parks none.
    if (static_cast<int>(pool.size()) < maxCacheSize)
    {
        e->GetTransform().SetParent(&GetSceneObject().GetTransform(), instantiateInWorldSpace);
        pool.emplace_back(e);
    }
    else
    {
        engine::SceneObject::Destroy(e);
    }
}

void ObjectPool::SetParent(engine::SceneObject* parent, bool worldSpace)
{
    defaultParent = parent;
    instantiateInWorldSpace = worldSpace;
}

void ObjectPool::Clear()
{
    // The pool is a component of the object destroyed next, so it must not be used after this
    // call.
    pool.clear();
    engine::SceneObject::Destroy(&GetSceneObject());
}

} // namespace KorvelFramework
