#include "game/meta/MetaComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/meta/CurrencyCloud.h"
#include "game/meta/UIFinish.h"

namespace game
{

void RegisterMetaComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CurrencyCloud>("CurrencyCloud");
    ComponentRegistry::Register<UIFinish>("UIFinish");
}

} // namespace game
