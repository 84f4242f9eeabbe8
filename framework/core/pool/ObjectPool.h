#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace KorvelFramework
{

/// A named pool of reusable copies of one template, kept on its own scene object under the pool
/// manager's hidden host. Released copies are parked under the pool (and so hidden); acquired copies
/// show under whatever parent takes them. The pool neither activates nor resets copies.
class ObjectPool : public engine::Component
{
public:
    ObjectPool() = default;

    /// Stores the settings and makes the pool's own template copy, parked (hidden) under the pool.
    void Init(std::shared_ptr<const engine::ObjectTemplate> source, engine::SceneObject* parent,
              bool instantiateInWorldSpace, int maxSize);
    /// A released copy (the last released first) or a new one, moved under the default parent.
    engine::SceneObject* Acquire();
    /// A released copy or a new one, moved under `parent` (world position kept when `worldSpace`).
    engine::SceneObject* Acquire(engine::SceneObject* parent, bool worldSpace);
    /// Parks a copy for reuse, or destroys it when the pool is full. Absent objects and copies already
    /// parked are ignored, so a double release never hands one copy out twice.
    void Release(engine::SceneObject* e);
    /// Replaces the default parent and world-space flag.
    void SetParent(engine::SceneObject* parent, bool worldSpace);
    /// Destroys the pool's scene object with the template copy and every parked copy.
    void Clear();

    /// Copies parked for reuse.
    int CachedCount() const { return static_cast<int>(pool.size()); }
    int GetMaxCacheSize() const { return maxCacheSize; }
    /// The pool's own template copy (parked, never handed out).
    engine::SceneObject* GetTemplateObject() const { return templateObject.Get(); }

private:
    std::shared_ptr<const engine::ObjectTemplate> source;
    engine::Ref<engine::SceneObject> templateObject;
    engine::Ref<engine::SceneObject> defaultParent;
    bool instantiateInWorldSpace = false;
    int maxCacheSize = 0;
    std::vector<engine::Ref<engine::SceneObject>> pool; // the top is the back
};

} // namespace KorvelFramework
