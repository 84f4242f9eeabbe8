/*
 * Fills a grid with one pooled tile per product and keeps the worn mark and price of those tiles
 * current. Init draws on the page's static pool, so the page makes the pool and returns the old
 * tiles to it before calling. The layout component runs only briefly after a fill and is then
 * switched off. UpdateItems works on the tiles kept by the last Init and takes none from the pool.
 */
#include "game/meta/UIStoreItemsGrid.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiRect.h"
#include "gamekit/pool/Pool.h"
#include "gamekit/tween/Tween.h"
#include "game/meta/ProductData.h"
#include "game/meta/UIStoreItem.h"
#include "game/meta/UIStorePage.h"

namespace game
{

void UIStoreItemsGrid::ReadFields(UIStoreItemsGrid&, base::FieldReader&) {}

void UIStoreItemsGrid::OnCreate()
{
    gridLayourGroup = GetSceneObject().GetComponent<engine::GridLayout>();
}

float UIStoreItemsGrid::HeightFor(std::size_t count)
{
    // A row of tiles and its gap: 280 and 40 canvas units, and one row more than the full rows.
    const float gaps = static_cast<float>(count) / 3.0f * 40.0f;
    // Integer division drops a part row: 7 products give 2 * 280 + 280 = 840, and the gaps add 7 /
    // 3 * 40, about 93, so the height is about 933.
    const int rows = static_cast<int>(count / 3) * 280 + 280;
    return gaps + static_cast<float>(rows);
}

void UIStoreItemsGrid::Init(const std::vector<const ProductData*>& products, const std::string& selectedProductId)
{
    gamekit::Pool* pool = UIStorePage::storeItemPool;
    storeItemsList.clear();
    if (gridLayourGroup != nullptr)
    {
        // The delayed call of an earlier fill switched the layout off; it has to run again to
        // place the new tiles.
        gridLayourGroup->SetEnabled(true);
    }
    for (const ProductData* product : products)
    {
        engine::SceneObject* tile = pool != nullptr ? pool->GetPooledObject() : nullptr;
        UIStoreItem* item = tile != nullptr ? tile->GetComponent<UIStoreItem>() : nullptr;
        if (item == nullptr)
        {
            // Without a pool or a usable tile the product is skipped, so the list can be shorter
            // than the products.
            continue;
        }
        // Named after the product, so scripts can tap a tile by its path.
        tile->SetName(product->uniqueId);
        tile->GetTransform().SetParent(&GetTransform(), false);
        // The layout places the tiles in sibling order: the product order.
        tile->GetTransform().SetAsLastSibling();
        tile->GetTransform().SetLocalScale(glm::vec3(1.0f));
        storeItemsList.push_back(item);
        item->Init(*product, product->uniqueId == selectedProductId);
    }
    if (auto* rect = GetSceneObject().GetComponent<engine::UiRect>())
    {
        rect->SetSize(glm::vec2(rect->GetSize().x, HeightFor(products.size())));
    }
    gamekit::Tween::DelayedCall(
        LAYOUT_SECONDS,
        [this] {
            if (gridLayourGroup != nullptr)
            {
                gridLayourGroup->SetEnabled(false);
            }
        },
        true)
        .SetTarget(this);
}

void UIStoreItemsGrid::UpdateItems(const std::string& selectedProductId)
{
    for (UIStoreItem* item : storeItemsList)
    {
        if (item->Data() != nullptr)
        {
            item->SetSelectedStatus(item->Data()->uniqueId == selectedProductId);
            item->UpdatePriceText();
        }
    }
}

} // namespace game
