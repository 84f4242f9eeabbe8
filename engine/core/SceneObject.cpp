/*
 * Ties a named object to its world, its transform and its components. Parent links live in the
 * Transform, the world keeps the list of roots, and each object caches whether it and all its
 * ancestors are active. SetActive and OnParentChanged both feed RefreshActiveInHierarchy, which
 * carries a change down the tree and tells the world about each affected component.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine
{

SceneObject::SceneObject(World& owner, std::string objectName)
    : world(&owner), name(std::move(objectName)), transform(*this)
{
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent)
{
    World* world = World::Current();
    assert(world && "a scene object needs a world");
    return world->CreateObject(std::move(name), parent);
}

SceneObject* SceneObject::Find(std::string_view path)
{
    World* world = World::Current();
    return world ? world->FindObject(path) : nullptr;
}

void SceneObject::Destroy(Object* object)
{
    if (World* world = World::Current(); world && object)
        world->Destroy(object);
}

std::string SceneObject::GetPath() const
{
    std::string path = name;
    // Ancestors are put in front one by one: "Fill", then "Progress/Fill", then
    // "Canvas/Progress/Fill".
    for (const Transform* t = transform.GetParent(); t; t = t->GetParent())
        path = t->GetSceneObject().name + "/" + path;
    return path;
}

SceneObject* SceneObject::GetParent() const
{
    return transform.GetParent() ? &transform.GetParent()->GetSceneObject() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const
{
    Transform* found = transform.Find(path);
    return found ? &found->GetSceneObject() : nullptr;
}

// Only the topmost ancestor's flag counts here; a flag set on a child is not looked at.
bool SceneObject::IsKeptAcrossScenes() const
{
    const SceneObject* root = this;
    while (root->GetParent())
        root = root->GetParent();
    return root->keepAcrossScenes;
}

void SceneObject::SetActive(bool active)
{
    if (activeSelf == active)
        return;
    activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::SetLayer(int newLayer)
{
    assert(newLayer >= 0 && newLayer < 32);
    // Builds without asserts still get a layer in range: 40 becomes 31.
    layer = std::clamp(newLayer, 0, 31);
}

void SceneObject::SetLayerRecursively(int newLayer)
{
    SetLayer(newLayer);
    for (Transform* child : transform.GetChildren())
        child->GetSceneObject().SetLayerRecursively(newLayer);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    // Stored before Attach, so any callback that runs from there can already find the component on
    // this object.
    components.push_back(std::move(component));
    world->Attach(*this, *raw);
    return raw;
}

void SceneObject::OnParentChanged()
{
    // Erasing first keeps a root from being listed twice; an object that has just become a root
    // goes to the end.
    std::erase(world->roots, this);
    if (!transform.GetParent())
        world->roots.push_back(this);
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy()
{
    const SceneObject* parentObject = GetParent();
    const bool active = activeSelf && (!parentObject || parentObject->activeInHierarchy);
    // An unchanged result means nothing below can change either, as with SetActive(true) under an
    // inactive parent.
    if (active == activeInHierarchy)
        return;
    activeInHierarchy = active;
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < components.size(); ++i)
        world->RefreshComponent(*components[i]);
    // A copy, so that a callback which changes the child list does not break the walk.
    const std::vector<Transform*> childList = transform.GetChildren();
    for (Transform* child : childList)
        child->GetSceneObject().RefreshActiveInHierarchy();
}

int SceneObject::GetRootIndex() const
{
    const auto it = std::find(world->roots.begin(), world->roots.end(), this);
    return static_cast<int>(it - world->roots.begin());
}

void SceneObject::SetRootIndex(int index)
{
    std::erase(world->roots, this);
    // Clamped after the erase: with three roots, two remain, and index 2 is the end.
    index = std::clamp(index, 0, static_cast<int>(world->roots.size()));
    world->roots.insert(world->roots.begin() + index, this);
}

} // namespace engine
