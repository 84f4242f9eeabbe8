#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class GridLayout;
} // namespace engine

namespace gamekit
{
class Pool;
}

namespace game
{

struct ProductData;
class UIStoreItem;

/// The store page's grid of product tiles: tiles taken from the page's tile pool, one per product of the
/// tab on view, laid out three to a row by its grid layout, which then stops so the tiles keep still.
class UIStoreItemsGrid : public engine::Component
{
public:
    /// Seconds the grid layout runs after a new set of tiles before it stops.
    static constexpr float LAYOUT_SECONDS = 0.1f;

    /// Fills the grid with a tile per product; the product with `selectedProductId` shows as worn.
    void Init(const std::vector<const ProductData*>& products, const std::string& selectedProductId);
    /// Marks the worn product and refreshes every price.
    void UpdateItems(const std::string& selectedProductId);
    /// The grid's height for `count` products, in canvas units.
    static float HeightFor(std::size_t count);

    const std::vector<UIStoreItem*>& Items() const { return storeItemsList; }

    /// Nothing is authored on the grid itself.
    static void ReadFields(UIStoreItemsGrid& grid, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    engine::GridLayout* gridLayourGroup = nullptr;
    std::vector<UIStoreItem*> storeItemsList;
};

} // namespace game
