#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/FieldReader.h"
#include "base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/meta/ProductData.h"
#include "game/meta/SkinTemplate.h"
#include "game/meta/StoreDatabase.h"
#include "game/meta/StoreView.h"
#include "game/meta/TabData.h"
#include "game/meta/TabType.h"

namespace game
{

class StoreItemSave;

/// The skin store's model: the products of each tab, which products are owned, how many videos each
/// has had, and the product selected (worn) per tab type, all kept in the save-object store. The store
/// page draws it and the hole wears its selected skin.
///
/// One component sits on the script holder; the state is process-wide and reached through the static
/// operations, like the other controllers'. Init runs once at start-up, after the wallet and before the
/// level loads. Every purchase and selection is saved at once.
class StoreController : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// Resource path of the store catalogue.
    static constexpr const char* RESOURCE = "Store/StoreDatabase";
    /// Save name prefix of a tab type's selection; the type's name follows ("Store Type: Skins").
    static constexpr const char* SELECTION_PREFIX = "Store Type: ";

    /// The store component of the running game, set at creation.
    static StoreController* instance;

    /// Gives the store its catalogue (before Init).
    static void SetDatabase(std::shared_ptr<const StoreDatabase> database);
    /// Loads the catalogue resource and gives it to the store; a failure carries the loader's message.
    static base::Result<> LoadDatabase(const std::string& resource = RESOURCE);

    /// Reads every product's saved record, unlocks the free ones and the default product of each tab
    /// type, restores the saved selections and finds the store page.
    static void Init();
    static bool IsInitialised();
    /// Forgets the state (a fresh run in the same process).
    static void Release();

    /// Gives the page the tab-click handler, then opens it (the main menu's store button).
    static void OpenStore();
    /// The page's tab was clicked.
    static void OnTabClicked(const TabData& tab);

    /// Wears an owned product; false (and nothing changes) when it is locked.
    static bool SelectProduct(const ProductData& product);
    /// Buys a product: an owned one is selected; `free` unlocks at once; a currency product is paid for
    /// when affordable; a video product asks the template's advertising handler for a video and returns false at once, unlocking once enough
    /// videos were watched. Returns true when the product is now owned.
    static bool BuyProduct(const ProductData& product, bool select, bool free);

    static const StoreDatabase& Database();
    static const TabData& GetTab(int tabId);
    static int TabsCount();
    /// The products of a tab in database order.
    static const std::vector<const ProductData*>& GetProducts(const TabData& tab);
    static int PagesCount(const TabData& tab);
    static int CoinsForAdsAmount();
    /// The tab the page shows.
    static const TabData* SelectedTabData();

    /// The product worn for a tab type (null before Init).
    static const ProductData* GetSelectedProductData(TabType type);
    static const ProductData* GetSelectedProductData(const TabData& tab);
    static const ProductData* GetSelectedProductData(int tabIndex);
    /// The skin of the product worn for a tab type (null before Init).
    static const SkinTemplate* GetSelectedSkinObject(TabType type);
    static const SkinTemplate* GetSelectedSkinObject(const TabData& tab);
    static const SkinTemplate* GetSelectedSkinObject(int tabIndex);

    /// A random product that is neither owned nor a dummy, or null.
    static const ProductData* GetRandomLockedProduct();
    /// A random product of a tab, or null when it has none.
    static const ProductData* GetRandomProduct(int tabIndex);

    /// The product's saved state.
    static bool IsUnlocked(const ProductData& product);
    static int RewardedVideoWatchedAmount(const ProductData& product);

    /// Raised with the tab type and the product when a product is selected (the hole changes skin).
    static engine::Event<TabType, const ProductData&>& OnProductSelected();

    /// The save name of a product's record and of a tab type's selection.
    static std::string ProductSaveName(const ProductData& product);
    static std::string SelectionSaveName(TabType type);

    /// Nothing is authored on the component itself.
    static void ReadFields(StoreController& controller, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static StoreItemSave* SaveOf(const ProductData& product);
    static void Unlock(const ProductData& product);
    static void RefreshView();
};

} // namespace game
