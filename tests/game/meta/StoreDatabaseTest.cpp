/*
 * Checks the shipped store document and the values that the store types derive from it: the free
 * default skin, the split of products over tabs, the baked wall colours and the picture for each
 * language. The first two tests read the shipped data, so an edit to that data can fail them. The
 * last builds a product by hand and depends on no data.
 */
#include <gtest/gtest.h>

#include "game/meta/StoreDatabase.h"
#include "tests/game/GameTestData.h"

namespace game
{
namespace
{

TEST(StoreDatabase, ShippedStoreStartsEveryoneInAFreeSkin)
{
    const StoreDatabase store = test::ShippedStore();
    ASSERT_GE(store.products.size(), 8u);
    const ProductData& first = store.DefaultProduct(TabType::Skins);
    EXPECT_EQ(first.uniqueId, "skin_classic");
    EXPECT_TRUE(first.IsFree());
    ASSERT_TRUE(first.skinObject.has_value());
    // The addresses must match: the lookup returns the stored product itself, and null for an
    // unknown id.
    EXPECT_EQ(store.FindProduct("skin_classic"), &first);
    EXPECT_EQ(store.FindProduct("skin_missing"), nullptr);
    EXPECT_GT(store.coinsForAdsAmount, 0);

    std::size_t listed = 0;
    for (std::size_t tab = 0; tab < store.tabs.size(); ++tab)
    {
        for (const ProductData* product : store.ProductsOfTab(static_cast<int32_t>(tab)))
        {
            EXPECT_EQ(product->tabId, static_cast<int32_t>(tab));
            EXPECT_EQ(product->skinObject.has_value(), !product->isDummy) << product->uniqueId;
            ++listed;
        }
    }
    // Catches products that belong to no tab. With 9 products and one tabId out of range, the tab
    // lists would add up to 8.
    EXPECT_EQ(listed, store.products.size());
}

TEST(StoreDatabase, SkinRampBakesIntoTheWallTexture)
{
    const StoreDatabase store = test::ShippedStore();
    for (const ProductData& product : store.products)
    {
        if (!product.skinObject)
        {
            continue;
        }
        const SkinTemplate& skin = *product.skinObject;
        const std::vector<std::array<uint8_t, 4>> column = skin.BakeWallColumn();
        ASSERT_EQ(column.size(), 100u);
        const glm::vec4 bottom = skin.holeGradient.Evaluate(0.0f);
        const glm::vec4 top = skin.holeGradient.Evaluate(1.0f);
        for (int c = 0; c < 4; ++c)
        {
            // The column runs from the ramp's start to its end, each channel scaled to 255 and
            // rounded to the nearest whole number: 0.5 becomes 127.5 and is stored as 128.
            EXPECT_EQ(column.front()[static_cast<std::size_t>(c)], static_cast<uint8_t>(std::lround(bottom[c] * 255.0f)));
            EXPECT_EQ(column.back()[static_cast<std::size_t>(c)], static_cast<uint8_t>(std::lround(top[c] * 255.0f)));
        }
        EXPECT_EQ(column.back()[3], 255) << product.uniqueId << ": the wall is opaque";
    }
}

TEST(StoreDatabase, PicturesFollowTheLanguage)
{
    ProductData product;
    product.openedSprite = "Store/Opened";
    product.lockedSprite = "Store/Locked";
    product.comingSoonSprite = "Store/Chinese";
    EXPECT_EQ(product.OpenedSprite(false), "Store/Opened");
    EXPECT_EQ(product.OpenedSprite(true), "Store/Chinese");
    EXPECT_EQ(product.Preview2DSprite(false), "Store/Opened") << "no preview picture: the tile's own";
    // With isSoon set, the locked picture stays the product's own in Chinese too, although a
    // Chinese one is given. The flag is then cleared, so that the last check depends on the
    // missing picture alone.
    product.isSoon = true;
    EXPECT_EQ(product.LockedSprite(true), "Store/Locked");
    product.isSoon = false;
    product.comingSoonSprite.clear();
    EXPECT_EQ(product.LockedSprite(true), "Store/Locked") << "no Chinese picture: keep the own one";
}

} // namespace
} // namespace game
