#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine
{

class World;

/// Something in the scene: a name, an active flag, a layer, a transform and the components that
/// give it behaviour. Scene objects are owned by the world; code refers to them by pointer for the
/// current frame or by Ref<SceneObject> across frames.
class SceneObject : public Object
{
public:
    /// Creates an object in the current world, optionally under a parent.
    static SceneObject* Create(std::string name = "SceneObject", SceneObject* parent = nullptr);
    /// Finds an object by its path from a root ("Canvas/MainMenu/StoreButton").
    static SceneObject* Find(std::string_view path);
    /// Requests destruction of an object or a component at the end of the frame.
    static void Destroy(Object* object);

    ~SceneObject() override;

    const std::string& GetName() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    /// The path of names from the root, separated by '/'.
    std::string GetPath() const;

    /// The object's own flag; it takes part in the frame only while every ancestor is active too.
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    /// Render and physics layer, 0 to 31.
    int GetLayer() const { return layer; }
    void SetLayer(int newLayer);
    /// Sets the layer on this object and all its descendants.
    void SetLayerRecursively(int newLayer);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    SceneObject* GetParent() const;
    /// Finds a descendant by relative path.
    SceneObject* FindChild(std::string_view path) const;

    /// Keeps the object (a root) alive when another scene loads.
    void SetKeepAcrossScenes(bool keep) { keepAcrossScenes = keep; }
    bool IsKeptAcrossScenes() const;

    /// Adds a component constructed from the arguments; its creation callbacks run at once when
    /// the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        NoteOverrides<T>(*raw);
        AttachComponent(std::move(component));
        return raw;
    }
    /// Adds an already constructed component (templates build components from their fields first).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const
    {
        for (const auto& component : components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyRequested())
                return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyRequested())
                found.push_back(typed);
        return found;
    }
    /// Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (const Transform* child : transform.GetChildren())
            if (T* found = child->GetSceneObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    /// Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->GetParent())
            if (T* found = o->GetComponent<T>())
                return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }
    World& GetWorld() const { return *world; }

    /// Records which per-frame steps T overrides, so the world calls only those (AddComponent does this).
    template <class T>
    static void NoteOverrides(Component& component)
    {
        using Step = void (Component::*)();
        // A step that cannot be named from here was declared again, non-public, in T: an override.
        if constexpr (requires { &T::OnUpdate; })
            component.hasUpdate = !std::is_same_v<decltype(&T::OnUpdate), Step>;
        if constexpr (requires { &T::OnLateUpdate; })
            component.hasLateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), Step>;
        if constexpr (requires { &T::OnFixedUpdate; })
            component.hasFixedUpdate = !std::is_same_v<decltype(&T::OnFixedUpdate), Step>;
    }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    SceneObject(World& world, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy)
            return;
        for (const auto& component : components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyRequested())
                found.push_back(typed);
        for (const Transform* child : transform.GetChildren())
            child->GetSceneObject().CollectInChildren(found, includeInactive);
    }

    void OnParentChanged();
    void RefreshActiveInHierarchy();
    int GetRootIndex() const;
    void SetRootIndex(int index);

    World* world;
    std::string name;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    int layer = 0;
    std::size_t objectIndex = 0; // place in the world's list, for constant-time removal
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool keepAcrossScenes = false;
    // While a template is being copied, creation callbacks wait until the whole copy exists.
    bool lifecycleHeld = false;
};

} // namespace engine
