/*
 * Registers the finish page by name and hands the store preview the function that creates a skin
 * model.
 */
#include "game/hole/HoleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/hole/StoreSkinModel.h"
#include "game/hole/UIFinish.h"
#include "game/meta/StorePreview3D.h"

namespace game
{

void RegisterHoleComponents()
{
    engine::ComponentRegistry::Register<UIFinish>("UIFinish");
    StorePreview3D::UseSkinModel(&StoreSkinModel::Create);
}

} // namespace game
