/*
 * Draws one store tile and turns a click on it into a selection or a purchase. Init ties the tile
 * to a product and sets its picture, price, marks and click state from StoreController and the
 * wallet; UpdatePriceText and SetSelectedStatus redo the price and the click state for the same
 * product. The tile keeps a pointer and no copy, so the product must outlive the tie. Parts not
 * found below the tile are skipped.
 */
#include "game/meta/UIStoreItem.h"

#include <string>

#include "base/FieldReader.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/currency/Currency.h"
#include "gamekit/settings/Settings.h"
#include "gamekit/tween/Tween.h"
#include "game/records/GameTexts.h"
#include "game/meta/ProductData.h"
#include "game/meta/StoreController.h"

namespace game
{
namespace
{
gamekit::CurrencyType WalletCurrency(const ProductData& product)
{
    // Converted by number, so the product's currency values must match those of the wallet.
    return static_cast<gamekit::CurrencyType>(static_cast<int>(product.currency));
}

std::shared_ptr<engine::Sprite> Picture(const std::string& reference)
{
    // An empty reference means no picture, and nothing is loaded for it.
    return reference.empty() ? nullptr : engine::Sprite::Load(reference);
}

bool IsVideo(const ProductData& product)
{
    return product.purchaseType == ProductData::PurchaseType::RewardedVideo;
}
} // namespace

void UIStoreItem::ReadFields(UIStoreItem& item, base::FieldReader& fields)
{
    item.inGamePurchaseTypeBackColor = fields.Color("inGamePurchaseTypeBackColor", item.inGamePurchaseTypeBackColor);
    item.rewardedPurchaseTypeBackColor =
        fields.Color("rewardedPurchaseTypeBackColor", item.rewardedPurchaseTypeBackColor);
    item.availableCostColor = fields.Color("availableCostColor", item.availableCostColor);
    item.notAvailableCostColor = fields.Color("notAvailableCostColor", item.notAvailableCostColor);
    const std::string icon = fields.String("adsIcon", "");
    // Without an authored icon the sprite already in the field stays.
    if (!icon.empty())
    {
        item.adsIcon = engine::Sprite::Load(icon);
    }
}

void UIStoreItem::OnCreate()
{
    engine::SceneObject& root = GetSceneObject();
    button = root.GetComponent<engine::Button>();
    productMaskImage = engine::SceneLookup::Component<engine::UiImage>(root, "Mask");
    productImage = engine::SceneLookup::Component<engine::UiImage>(root, "Product");
    costOutline = engine::SceneLookup::Child(root, "Cost");
    ownedMark = engine::SceneLookup::Child(root, "Owned");
    lockMark = engine::SceneLookup::Child(root, "Product/Lock");
    costBackground = engine::SceneLookup::Component<engine::UiImage>(root, "Cost/Background");
    currencyImage = engine::SceneLookup::Component<engine::UiImage>(root, "Cost/Currency");
    costText = engine::SceneLookup::Component<engine::Label>(root, "Cost/Text");
    selectionOutlineImage = engine::SceneLookup::Child(root, "SelectionOutline");
    if (button != nullptr)
    {
        click = engine::Subscription(button->onClick, [this] { OnButtonClicked(); });
    }
}

void UIStoreItem::Init(const ProductData& product, bool isSelected)
{
    data = &product;
    // A bounce from the last click may still be scaling the tile. Killing it can leave the scale
    // partway, somewhere near 0.9, so the full size is set by hand afterwards.
    gamekit::Tween::KillTweensOf(&GetSceneObject());
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    const bool chinese = gamekit::Settings::IsChinese();
    const bool unlocked = StoreController::IsUnlocked(product);
    std::shared_ptr<engine::Sprite> picture;
    bool showPrice = false;
    // A dummy is tested first, so its unlock state does not matter: it shows the locked picture
    // with no price and neither mark.
    if (product.isDummy)
    {
        picture = Picture(product.LockedSprite(chinese));
    }
    else if (unlocked)
    {
        picture = Picture(product.OpenedSprite(chinese));
    }
    else
    {
        picture = Picture(product.LockedSprite(chinese));
        showPrice = true;
        // A video product has no currency to show, so it gets the ads icon and a background colour
        // of its own.
        if (IsVideo(product))
        {
            if (costBackground != nullptr)
            {
                costBackground->color = rewardedPurchaseTypeBackColor;
            }
            if (currencyImage != nullptr)
            {
                currencyImage->SetSprite(adsIcon);
            }
        }
        else
        {
            if (costBackground != nullptr)
            {
                costBackground->color = inGamePurchaseTypeBackColor;
            }
            if (currencyImage != nullptr)
            {
                currencyImage->SetSprite(gamekit::CurrenciesController::GetCurrency(WalletCurrency(product)).GetIcon());
            }
        }
    }
    if (productImage != nullptr)
    {
        productImage->SetSprite(picture);
    }
    if (costOutline != nullptr)
    {
        costOutline->SetActive(showPrice);
    }
    if (ownedMark != nullptr)
    {
        // A real product shows exactly one of the two marks, owned or locked; a dummy shows
        // neither.
        ownedMark->SetActive(unlocked && !product.isDummy);
    }
    if (lockMark != nullptr)
    {
        lockMark->SetActive(!unlocked && !product.isDummy);
    }
    if (showPrice)
    {
        UpdatePriceText();
    }
    if (productMaskImage != nullptr)
    {
        // The tint comes from the selected tab, not from the product, so the tab must be chosen
        // before its tiles are set up. With no tab selected the old colour stays.
        if (const TabData* tab = StoreController::SelectedTabData())
        {
            productMaskImage->color = tab->productBackgroundColor;
        }
    }
    SetSelectedStatus(isSelected);
}

std::string UIStoreItem::PriceText() const
{
    // The label keeps its last text while the price is hidden, so the cost part's own active flag
    // decides whether that text counts.
    return costText != nullptr && costOutline != nullptr && costOutline->IsActiveSelf() ? costText->GetText() : "";
}

void UIStoreItem::UpdatePriceText()
{
    if (data == nullptr || costText == nullptr)
    {
        return;
    }
    // For a video product the cost is a number of videos, not money: with 1 watched and a cost of
    // 3, the text is formatted from 1 and 3. No wallet is involved, so the colour is the available
    // one.
    if (IsVideo(*data))
    {
        costText->color = availableCostColor;
        costText->SetText(GameTexts::Format(
            "store_videos_progress",
            {std::to_string(StoreController::RewardedVideoWatchedAmount(*data)), std::to_string(data->cost)}));
        return;
    }
    // The colour reflects the wallet at this moment; after a change of balance it is right again
    // only once this method has run.
    const bool affordable = gamekit::CurrenciesController::HasAmount(WalletCurrency(*data), data->cost);
    costText->color = affordable ? availableCostColor : notAvailableCostColor;
    costText->SetText(std::to_string(data->cost));
}

// Answers from the mark on the tile and not from StoreController, so it tells what the last Init
// drew.
bool UIStoreItem::IsShownOwned() const
{
    return ownedMark != nullptr && ownedMark->IsActiveSelf();
}

bool UIStoreItem::IsShownLocked() const
{
    return lockMark != nullptr && lockMark->IsActiveSelf();
}

bool UIStoreItem::IsClickable() const
{
    return button != nullptr && button->interactable;
}

void UIStoreItem::SetSelectedStatus(bool isSelected)
{
    selected = isSelected;
    bool clickable = false;
    // An unbound tile, a dummy and the product already selected cannot be clicked.
    if (data != nullptr && !data->isDummy && !isSelected)
    {
        // An owned product can be clicked to select it, a video product to watch; another needs
        // the full price in the wallet. With a cost of 100, a balance of 80 turns the button off
        // and 100 leaves it on.
        clickable = StoreController::IsUnlocked(*data) || IsVideo(*data) ||
                    gamekit::CurrenciesController::HasAmount(WalletCurrency(*data), data->cost);
    }
    if (button != nullptr)
    {
        button->interactable = clickable;
    }
    if (selectionOutlineImage != nullptr)
    {
        selectionOutlineImage->SetActive(isSelected);
    }
}

void UIStoreItem::Bounce()
{
    engine::Transform& transform = GetTransform();
    // Quick clicks restart the bounce from 0.9 rather than leaving several tweens to fight over
    // the scale. Unscaled time keeps it moving when game time is slowed or stopped.
    gamekit::Tween::KillTweensOf(&GetSceneObject());
    transform.SetLocalScale(glm::vec3(0.9f));
    gamekit::Tween::DoScale(transform, 1.0f, 0.25f).SetEasing(gamekit::Ease::BackOut).SetUnscaledTime();
}

void UIStoreItem::OnButtonClicked()
{
    if (data == nullptr)
    {
        return;
    }
    gamekit::AudioController::PlaySound("button", 1.0f, 1.0f);
    // The bounce comes before the call to the model: if that call sets this tile up again, Init
    // stops the bounce and restores the full size.
    Bounce();
    // The model redraws the page, which may hand this tile another product: keep ours.
    const ProductData& product = *data;
    // The unlock state is asked afresh at the click and not taken from the marks, which date from
    // the last Init.
    if (StoreController::IsUnlocked(product))
    {
        StoreController::SelectProduct(product);
    }
    else
    {
        StoreController::BuyProduct(product, true, false);
    }
}

} // namespace game
