#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class Label;
class SceneObject;
class Sprite;
class UiImage;
} // namespace engine

namespace game
{

struct ProductData;

/// One product tile of the store page: its picture (owned, locked or placeholder), its price in
/// currency or its video progress ("1/3"), and an outline when it is the product worn. A click selects
/// an owned product or buys a locked one through the store model, which then redraws the page.
///
/// Parts found below it: "SelectionOutline", "Mask" (the tile's back, coloured by the tab), "Product"
/// (the picture), "Cost" (the price outline) with "Cost/Background", "Cost/Currency" and "Cost/Text".
class UIStoreItem : public engine::Component
{
public:
    /// The price's back for a currency product and for a video product, and the price's colour when it
    /// can be paid and when it cannot.
    glm::vec4 inGamePurchaseTypeBackColor{0.16f, 0.5f, 0.85f, 1.0f};
    glm::vec4 rewardedPurchaseTypeBackColor{0.95f, 0.45f, 0.15f, 1.0f};
    glm::vec4 availableCostColor{1.0f};
    glm::vec4 notAvailableCostColor{1.0f, 0.45f, 0.45f, 1.0f};
    /// The picture shown in place of a currency for a video product.
    std::shared_ptr<engine::Sprite> adsIcon;

    /// Shows a product; `selected` when it is the one worn.
    void Init(const ProductData& product, bool selected);
    /// Marks the tile as the one worn and sets whether it can be clicked.
    void SetSelectedStatus(bool selected);
    /// Writes the price (or video progress) in the colour that says whether it can be paid.
    void UpdatePriceText();
    /// The tile's click: an owned product is worn, a locked one bought.
    void OnButtonClicked();

    const ProductData* Data() const { return data; }
    bool IsSelected() const { return selected; }
    /// Whether a click does anything now.
    bool IsClickable() const;
    /// The price text shown (empty when the price is hidden).
    std::string PriceText() const;
    /// True while the tile shows its "OWNED" mark (a bought skin; locked ones show a lock and a price).
    bool IsShownOwned() const;
    /// True when the tile shows its lock mark (a locked product that can be bought or unlocked).
    bool IsShownLocked() const;

    /// Reads the four colours ("inGamePurchaseTypeBackColor", …) and "adsIcon" (a sprite reference).
    static void ReadFields(UIStoreItem& item, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    void Bounce();

    const ProductData* data = nullptr;
    bool selected = false;
    engine::Button* button = nullptr;
    engine::UiImage* productImage = nullptr;
    engine::UiImage* productMaskImage = nullptr;
    engine::SceneObject* costOutline = nullptr;
    engine::SceneObject* ownedMark = nullptr;
    // Drawn over the picture, so the pictures of both languages carry no lock of their own.
    engine::SceneObject* lockMark = nullptr;
    engine::UiImage* costBackground = nullptr;
    engine::UiImage* currencyImage = nullptr;
    engine::Label* costText = nullptr;
    engine::SceneObject* selectionOutlineImage = nullptr;
    engine::Subscription click;
};

} // namespace game
