/*
 * Resolves a child path to a scene object for the typed component lookups, logging each failure.
 */
#include "framework/ui/dialog/BaseComponent.h"

namespace KorvelFramework
{

engine::SceneObject* BaseComponent::FindPath(const engine::SceneObject* parent, const std::string& objPath)
{
    if (!parent)
    {
        base::Log::Error("KVFM.BaseComponent: no parent to find \"" + objPath + "\" below");
        return nullptr;
    }
    // The const is cast away because callers may add components to the object they receive, the
    // parent included.
    if (objPath.empty() || objPath == ".")
        return const_cast<engine::SceneObject*>(parent);
    engine::SceneObject* child = parent->FindChild(objPath);
    if (!child)
        base::Log::Error("KVFM.BaseComponent: \"" + parent->GetPath() + "\" has no child \"" + objPath + "\"");
    return child;
}

} // namespace KorvelFramework
