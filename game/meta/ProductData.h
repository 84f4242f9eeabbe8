#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/FieldReader.h"
#include "game/meta/CurrencyType.h"
#include "game/meta/SkinTemplate.h"

namespace game
{

/// One product of the store: a hole skin sold for wallet currency or unlocked by watching rewarded
/// videos. Its saved state (unlocked, videos watched) belongs to the store model, keyed by `uniqueId`.
struct ProductData
{
    /// How a product is paid for.
    enum class PurchaseType : int32_t
    {
        InGameCurrency = 0,
        RewardedVideo = 1,
    };

    /// Persistent identity, unique among the products: it keys the saved record and the saved selection,
    /// so it must never change once shipped.
    std::string uniqueId;
    /// Product number, unique among the products.
    int32_t id = 0;
    /// Index of the product's tab in the store's tab list.
    int32_t tabId = 0;
    /// A placeholder tile that can never be bought or picked.
    bool isDummy = false;
    std::string name;
    /// Picture resources of the tile and the large preview; `comingSoonSprite` is the Chinese picture.
    std::string openedSprite;
    std::string lockedSprite;
    std::string preview2DSprite;
    std::string comingSoonSprite;
    bool isSoon = false;
    /// The skin the hole wears; every product but a dummy has one.
    std::optional<SkinTemplate> skinObject;
    /// Template shown by a 3D preview instead of the skin; empty shows the skin.
    std::string previewObject;
    PurchaseType purchaseType = PurchaseType::InGameCurrency;
    CurrencyType currency = CurrencyType::Gems;
    /// The price in `currency`, or the number of videos to watch; 0 means owned from the start.
    int32_t cost = 1;

    /// The tile picture of an owned product. Chinese players see `comingSoonSprite` unless the product
    /// is marked as coming soon; a product without that picture keeps its own.
    const std::string& OpenedSprite(bool isChinese) const { return Localised(openedSprite, isChinese); }
    /// The tile picture of a locked product (same language rule).
    const std::string& LockedSprite(bool isChinese) const { return Localised(lockedSprite, isChinese); }
    /// The large preview picture: `preview2DSprite`, or `openedSprite` when there is none (same rule).
    const std::string& Preview2DSprite(bool isChinese) const
    {
        return Localised(preview2DSprite.empty() ? openedSprite : preview2DSprite, isChinese);
    }
    /// The Chinese picture.
    const std::string& ComingSoonSpriteCn() const { return comingSoonSprite; }
    /// True for a product owned from the start (its price is 0).
    bool IsFree() const { return cost <= 0; }

    /// Reads a product object; see the data format documentation for its members.
    static bool Read(base::FieldReader& reader, const base::Json& value, std::string_view field, ProductData& out);

private:
    const std::string& Localised(const std::string& sprite, bool isChinese) const
    {
        return (isChinese && !isSoon && !comingSoonSprite.empty()) ? comingSoonSprite : sprite;
    }
};

} // namespace game
