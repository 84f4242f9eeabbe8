/*
 * Climbs the parent chain from its own object and marks the topmost ancestor to survive scene
 * loads.
 */
#include "framework/ui/screen/PoolHost.h"

#include "engine/core/SceneObject.h"

namespace KorvelFramework
{

void PoolHost::OnCreate()
{
    engine::SceneObject* root = &GetSceneObject();
    while (root->GetParent())
        root = root->GetParent();
    root->SetKeepAcrossScenes(true);
}

void PoolHost::ReadFields(PoolHost& /*host*/, base::FieldReader& /*fields*/) {}

} // namespace KorvelFramework
