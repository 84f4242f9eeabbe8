#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/FieldReader.h"
#include "base/Result.h"
#include "game/meta/ProductData.h"
#include "game/meta/TabData.h"
#include "game/meta/TabType.h"

namespace game
{

/// The store's catalogue as authored: tabs, products and the Gems a store video grants. The store model
/// keeps the saved unlocks and selections next to it; this record is read-only.
///
/// Besides the field checks the loader makes sure the model can always pick a selection: ids are unique,
/// every product's tab exists, the skins tab type has a tab, and the first tab of every type in use holds
/// a first product that is a real, wearable skin.
struct StoreDatabase
{
    std::vector<TabData> tabs;
    /// Products in database order; a tab lists its products in this order.
    std::vector<ProductData> products;
    /// Gems granted by the store page's video button, 0 or more.
    int32_t coinsForAdsAmount = 0;

    /// The products of tab `tabId`, in database order.
    std::vector<const ProductData*> ProductsOfTab(int32_t tabId) const;
    /// The product with this persistent id, or nullptr.
    const ProductData* FindProduct(std::string_view uniqueId) const;
    /// The first tab of a type, or nullptr when no tab has that type.
    const TabData* FirstTabOf(TabType type) const;
    /// The product every player owns and wears until choosing another: the first product of the first
    /// tab of that type. The type must have a tab (true for Skins in any loaded store).
    const ProductData& DefaultProduct(TabType type) const;

    /// Loads the store document ({"tabs", "products", "coinsForAdsAmount"}) from its text.
    static base::Result<StoreDatabase> Load(std::string_view text, std::string_view label);
    /// The same from an already parsed document.
    static base::Result<StoreDatabase> FromJson(const base::Json& document, std::string_view label);
};

} // namespace game
