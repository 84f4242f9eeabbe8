/*
 * Connects the names written in templates to the component types built for them. A name here must
 * match the template's text exactly, so renaming a class does not require renaming its string, but
 * changing the string breaks the templates that use it.
 */
#include "game/meta/FitToParentHeight.h"
#include "game/meta/MetaComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/meta/CurrencyCloud.h"
#include "game/meta/LevelCompletePage.h"
#include "game/meta/StorePreview3D.h"
#include "game/meta/UIGameOver.h"
#include "game/meta/UIStoreItem.h"
#include "game/meta/UIStoreItemsGrid.h"
#include "game/meta/UIStorePage.h"
#include "game/meta/UIStoreTab.h"

namespace game
{

void RegisterMetaComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CurrencyCloud>("CurrencyCloud");
    ComponentRegistry::Register<LevelCompletePage>("LevelCompletePage");
    ComponentRegistry::Register<UIGameOver>("UIGameOver");
    ComponentRegistry::Register<UIStorePage>("UIStorePage");
    ComponentRegistry::Register<FitToParentHeight>("FitToParentHeight");
    ComponentRegistry::Register<UIStoreTab>("UIStoreTab");
    ComponentRegistry::Register<UIStoreItem>("UIStoreItem");
    ComponentRegistry::Register<UIStoreItemsGrid>("UIStoreItemsGrid");
    ComponentRegistry::Register<StorePreview3D>("StorePreview3D");
    // Registered with its own factory: the object is a DummyStorePreview3D, but its fields are
    // filled by StorePreview3D::ReadFields.
    ComponentRegistry::Register("DummyStorePreview3D", [](base::FieldReader& fields) -> std::unique_ptr<engine::Component> {
        auto preview = std::make_unique<DummyStorePreview3D>();
        StorePreview3D::ReadFields(*preview, fields);
        return preview;
    });
}

} // namespace game
