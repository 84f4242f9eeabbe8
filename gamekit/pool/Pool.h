#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine
{
class ObjectTemplate;
class SceneObject;
} // namespace engine

namespace gamekit
{

/// A named pool of scene objects copied from one template (or made by a factory): taking an object
/// activates a free one instead of copying anew, returning it deactivates it.
///
/// An object is free while it is inactive (its own flag). Objects destroyed by others (with a parent
/// they were moved under) simply leave the pool; it makes new ones as needed.
class Pool
{
public:
    /// Makes one new object under the parent (null: a root).
    using Factory = std::function<engine::SceneObject*(engine::SceneObject* parent)>;

    struct Settings
    {
        std::string name;
        /// What the objects are copies of; used when no factory is given.
        std::shared_ptr<const engine::ObjectTemplate> prefab;
        Factory factory;
        /// Objects made at once.
        int size = 10;
        /// Whether the pool makes more when every object is taken.
        bool autoSizeIncrement = true;
        /// Where free objects wait (null: they are roots).
        engine::SceneObject* container = nullptr;
    };

    /// Makes the first `size` objects in the current world.
    explicit Pool(Settings settings);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// A free object, activated unless `activate` is false; a new one when all are taken and the pool
    /// may grow; null (logged) when it may not.
    engine::SceneObject* GetPooledObject(bool activate = true);
    /// Deactivates every object of the pool; with `resetParent` they also go back under the container.
    void ReturnToPoolEverything(bool resetParent = false);
    /// Destroys every object of the pool.
    void Clear();

    const std::string& GetName() const { return settings.name; }
    /// Live objects of the pool, free or taken.
    int GetSize() const;
    /// Live objects that are free.
    int GetFreeCount() const;

private:
    engine::SceneObject* AddObject();
    void DropDead();

    Settings settings;
    engine::Ref<engine::SceneObject> container;
    std::vector<engine::Ref<engine::SceneObject>> objects;
};

} // namespace gamekit
