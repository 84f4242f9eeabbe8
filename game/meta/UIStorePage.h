#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gamekit/ui/UIPage.h"
#include "game/meta/StoreView.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class CanvasGroup;
class Label;
class RawImage;
class SceneObject;
class ScrollView;
class UiImage;
class UiRect;
} // namespace engine

namespace gamekit
{
class Pool;
}

namespace game
{

struct ProductData;
struct TabData;
class StorePreview3D;
class UIStoreItemsGrid;
class UIStoreTab;

/// The skin store's page: it slides up from the bottom over the main menu and shows the store model's
/// tabs as buttons, a large preview of the worn product (a picture, or a live 3-D model drawn into a
/// render texture, as the tab says), a grid of product tiles with their price or video progress, the
/// Gems balance, a button that grants Gems for a rewarded video, and a close button back to the menu.
///
/// The page draws only while it is shown: a redraw asked for while it is hidden (a video that answers
/// after the page closed) waits for the next showing, and closing the page destroys the 3-D stage with
/// its render texture. The Gems of the video button are paid the moment the video is reported watched;
/// the burst of icons that follows is decoration.
///
/// Parts found below it: "Panel" (slides; its image is the panel's colour) with "Tabs" (UIStoreTab
/// widgets), "Preview" (a canvas group with "Background", "Picture" and "Live", a raw image),
/// "Coins" ("Currency", "Text"), "CoinsForAds" (a button with "Text" and "Currency"), "CloseButton",
/// and "Products" (a scroll view with "Content", the UIStoreItemsGrid, "Scrollbar" and "Fade").
class UIStorePage : public gamekit::UIPage, public StoreView
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// Anchored y of the panel while hidden, and the pool of product tiles.
    static constexpr float PANEL_BOTTOM_OFFSET_Y = -2000.0f;
    static constexpr const char* STORE_ITEM_POOL_NAME = "StoreItem";
    /// Path of the page below the canvas, for scripted input.
    static constexpr const char* PATH = "Canvas/Store";
    /// A tab scrolls when it holds more products than this.
    static constexpr std::size_t PRODUCTS_WITHOUT_SCROLL = 6;
    /// Icons of the Gems burst after a watched video.
    static constexpr int COINS_FOR_ADS_ICONS = 20;

    /// The tile pool, made by Initialise.
    static gamekit::Pool* storeItemPool;
    /// The panel's anchored y at rest.
    static float startedStorePanelRectPositionY;

    /// Template of one product tile.
    std::string storeItemObject = "Templates/UI/StoreItem";

    /// See gamekit::UIPage.
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    /// See StoreView.
    void InitTabs(std::function<void(const TabData&)> onTabClicked) override;
    void SetSelectedTab(const TabData& tab) override;
    void InitStoreUI() override;
    void ShowStore() override;

    /// Works out the tab's products and locked products; with `redrawStorePage` refreshes every tile.
    void UpdateCurrentPage(bool redrawStorePage);
    /// The video button: a rewarded video that grants the store's Gems.
    void GetCoinsForAdsButton();
    /// The close button: back to the main menu once the page has gone.
    void CloseButton();

    /// What the page shows now.
    const ProductData* SelectedProductData() const { return selectedProductData; }
    const std::vector<const ProductData*>& CurrentPageProducts() const { return currentPageProducts; }
    const std::vector<const ProductData*>& LockedPageProducts() const { return lockedPageProducts; }
    const std::vector<UIStoreTab*>& Tabs() const { return tabs; }
    UIStoreItemsGrid* Grid() const { return storeGrid; }
    /// The live 3-D preview (null on a 2-D tab and while the page is hidden).
    StorePreview3D* Preview3D() const;
    /// The Gems balance text.
    std::string CoinsText() const;
    /// True while the products scroll (more than six).
    bool IsScrollEnabled() const;
    /// True while the video button waits for its video.
    bool IsWaitingForVideo() const { return videoPending; }

    /// Reads "storeItemObject" (the tile template path).
    static void ReadFields(UIStorePage& page, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowBalance();
    void DestroyPreview();
    void OnCoinsVideoWatched();
    void MarkTabs();

    std::vector<UIStoreTab*> tabs;
    std::map<const TabData*, UIStoreTab*> tabsDictionary;
    std::function<void(const TabData&)> tabHandler;
    engine::UiRect* storeAnimatedPanelRect = nullptr;
    engine::UiImage* storePanelBackground = nullptr;
    engine::ScrollView* productsScroll = nullptr;
    engine::SceneObject* scrollbarVertical = nullptr;
    engine::UiImage* scrollFadeImage = nullptr;
    engine::CanvasGroup* previewCanvasGroup = nullptr;
    engine::UiImage* backgroundImage = nullptr;
    engine::UiImage* previewImage = nullptr;
    engine::RawImage* previewRawImage = nullptr;
    engine::SceneObject* closeButton = nullptr;
    engine::SceneObject* coinsPanel = nullptr;
    engine::Label* coinsText = nullptr;
    engine::UiImage* coinsPanelCurrencyImage = nullptr;
    engine::Label* coinsForAdsText = nullptr;
    engine::UiImage* coinsForAdsCurrencyImage = nullptr;
    UIStoreItemsGrid* storeGrid = nullptr;

    const ProductData* selectedProductData = nullptr;
    std::vector<const ProductData*> currentPageProducts;
    std::vector<const ProductData*> lockedPageProducts;
    engine::Ref<engine::SceneObject> storePreview3D;
    engine::Subscription coinsSubscription;
    engine::Subscription languageChange;
    std::vector<engine::Subscription> buttonClicks;
    bool videoPending = false;
};

} // namespace game
