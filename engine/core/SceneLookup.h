#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{

/// Finds the parts of a page or a prefab by their path below it, the way the pages wire their labels,
/// images and buttons at start-up. A missing part reads as null: the page then leaves that part out.
struct SceneLookup
{
    /// The descendant object at `path` below `root` ("Progress/Fill"), or null.
    static SceneObject* Child(const SceneObject& root, std::string_view path)
    {
        Transform* found = root.GetTransform().Find(path);
        return found != nullptr ? &found->GetSceneObject() : nullptr;
    }

    /// The component of a type on the descendant at `path`, or null.
    template <class T>
    static T* Component(const SceneObject& root, std::string_view path)
    {
        SceneObject* object = Child(root, path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
};

} // namespace engine
