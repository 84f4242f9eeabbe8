#pragma once

#include <string>

#include "base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace KorvelFramework
{

/// Base of the framework's screen components: finds the parts of a template by slash-separated child
/// path ("TitleBg/TitleText") and returns their components. A missing child or component is a fault of
/// the template: it is logged with the owner's path and the lookup gives null, so the screen still opens.
class BaseComponent : public engine::Component
{
public:
    /// The component T of the child at `objPath` below this object; null (and logged) when missing.
    template <class T>
    T* GetCompoentWithPath(const std::string& objPath) const
    {
        return GetCompoentWithParent<T>(&GetSceneObject(), objPath);
    }

    /// The component T of the child at `objPath` below `parent`; null (and logged) when missing.
    template <class T>
    static T* GetCompoentWithParent(const engine::SceneObject* parent, const std::string& objPath)
    {
        engine::SceneObject* child = FindPath(parent, objPath);
        if (!child)
            return nullptr;
        T* component = child->GetComponent<T>();
        if (!component)
            base::Log::Error("KVFM.BaseComponent: \"" + child->GetPath() + "\" lacks the component it needs");
        return component;
    }

    /// The component T of the child at `objPath`, added when the child has none; null when the child is missing.
    template <class T>
    T* GetOrAndCompoentWithPath(const std::string& objPath) const
    {
        engine::SceneObject* child = FindPath(&GetSceneObject(), objPath);
        if (!child)
            return nullptr;
        if (T* component = child->GetComponent<T>())
            return component;
        return child->AddComponent<T>();
    }

    /// The child at `objPath` below `parent` ("." or empty: the parent itself); null (and logged) when missing.
    static engine::SceneObject* FindPath(const engine::SceneObject* parent, const std::string& objPath);
};

} // namespace KorvelFramework
