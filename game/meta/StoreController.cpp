/*
 * Keeps the skin store's state in one process-wide StoreState and answers questions about tabs,
 * products, ownership and selection from it. A catalogue comes in through LoadDatabase or
 * SetDatabase; Init then builds the per-tab lists, binds the saved records and picks a worn
 * product per tab type. Purchases go through BuyProduct, which updates the saved record and can
 * hand over to SelectProduct, and that saves, redraws the page and raises OnProductSelected. Video
 * purchases finish in a callback that first checks the state has not been released meanwhile.
 * After Release the catalogue must be set again before Init.
 */
#include "game/meta/StoreController.h"

#include <algorithm>
#include <cassert>

#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/World.h"
#include "gamekit/ads/AdsManager.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/save/SimpleStringSave.h"
#include "game/meta/StoreItemSave.h"

namespace game
{
namespace
{
struct StoreState
{
    // Keeps alive the tabs and products that the raw pointers below refer to. Replacing the
    // catalogue leaves those pointers aimed at the old one, so Init has to run again afterwards.
    std::shared_ptr<const StoreDatabase> database;
    // Products of each tab, by tab index, in database order.
    std::vector<std::vector<const ProductData*>> products;
    // Keyed by unique id rather than by address, so a copy of a product still finds its record.
    // The records come from SaveController and are not owned here.
    std::map<std::string, StoreItemSave*> saves;
    std::map<TabType, const ProductData*> selected;
    std::map<TabType, gamekit::SimpleStringSave*> selectionSaves;
    const TabData* selectedTab = nullptr;
    engine::Ref<engine::Component> view;
    bool initialised = false;
    // Grows with every Release, so a video answer that arrives after a restart is dropped.
    unsigned generation = 0;
};

engine::ServiceSlot<StoreState> stateSlot;

StoreState& State() { return stateSlot.Get(); }

// The ref holds a plain Component, so the page is recovered by a cast on each call. The result is
// null when Init found no page, and callers skip their view work then.
StoreView* View()
{
    return dynamic_cast<StoreView*>(State().view.Get());
}

// One shared empty list, so that GetProducts can return a reference even when it has nothing to
// list.
engine::ServiceSlot<const std::vector<const ProductData*>> noProductsSlot;

const std::vector<const ProductData*>& NoProducts() { return noProductsSlot.Get(); }

// Position of a tab in the catalogue, or -1 when no tab there has its id. It goes through
// Database(), so a catalogue must be set; GetProducts tests for one before calling.
int TabIndex(const TabData& tab)
{
    const StoreDatabase& database = StoreController::Database();
    const std::ptrdiff_t index = &tab - database.tabs.data();
    if (index >= 0 && index < static_cast<std::ptrdiff_t>(database.tabs.size()))
    {
        return static_cast<int>(index);
    }
    // A copy of a tab: find it by its identity.
    for (std::size_t i = 0; i < database.tabs.size(); ++i)
    {
        if (database.tabs[i].uniqueId == tab.uniqueId)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The currency is carried over by its number, so both enums must give the same currency the same
// value. Reordering only one of them would charge a different wallet.
gamekit::CurrencyType WalletCurrency(CurrencyType currency)
{
    return static_cast<gamekit::CurrencyType>(static_cast<int>(currency));
}
} // namespace

StoreController* StoreController::instance = nullptr;

void StoreController::OnCreate()
{
    instance = this;
}

void StoreController::OnDestroy()
{
    // A component destroyed after a newer one was created must not clear the newer one's pointer.
    if (instance == this)
    {
        instance = nullptr;
    }
}

void StoreController::ReadFields(StoreController&, base::FieldReader&) {}

void StoreController::SetDatabase(std::shared_ptr<const StoreDatabase> database)
{
    State().database = std::move(database);
}

base::Result<> StoreController::LoadDatabase(const std::string& resource)
{
    const std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text)
    {
        return base::Result<>::Failure(resource + ": the store catalogue does not exist");
    }
    base::Result<StoreDatabase> loaded = StoreDatabase::Load(*text, resource);
    if (!loaded.Ok())
    {
        return base::Result<>::Failure(loaded.error);
    }
    // Reached only when the whole document loaded, so a failure leaves the catalogue already in
    // use untouched.
    SetDatabase(std::make_shared<const StoreDatabase>(std::move(*loaded.value)));
    return base::Result<>::Success();
}

std::string StoreController::ProductSaveName(const ProductData& product)
{
    return std::string(StoreItemSave::SAVE_PREFIX) + product.uniqueId;
}

std::string StoreController::SelectionSaveName(TabType type)
{
    return std::string(SELECTION_PREFIX) + std::string(TabTypeName(type));
}

void StoreController::Init()
{
    StoreState& state = State();
    if (!state.database)
    {
        base::Log::Error("StoreController.Init: the store has no catalogue; nothing can be worn or bought");
        return;
    }
    const StoreDatabase& database = *state.database;
    // One empty list per tab, so a tab without products still has an entry at its index. Starting
    // afresh also keeps a second Init from listing products twice.
    state.products.assign(database.tabs.size(), {});
    state.saves.clear();
    state.selected.clear();
    state.selectionSaves.clear();

    // Every product's saved record; a product with enough videos watched (or free) is owned.
    for (const ProductData& product : database.products)
    {
        assert(product.tabId >= 0 && static_cast<std::size_t>(product.tabId) < database.tabs.size());
        state.products[static_cast<std::size_t>(product.tabId)].push_back(&product);
        StoreItemSave& save = gamekit::SaveController::GetSaveObject<StoreItemSave>(ProductSaveName(product));
        state.saves[product.uniqueId] = &save;
        // A cost of 0 passes with no video watched (0 >= 0), which is how free products become
        // owned. A product costing 3 passes here once its record counts 3 videos.
        if (save.rewardedVideoWatchedAmount >= product.cost)
        {
            save.isUnlocked = true;
        }
    }
    for (TabType type : ALL_TAB_TYPES)
    {
        state.selectionSaves[type] =
            &gamekit::SaveController::GetSaveObject<gamekit::SimpleStringSave>(SelectionSaveName(type));
    }

    // The first product of the first tab of each type is always owned.
    for (TabType type : ALL_TAB_TYPES)
    {
        for (std::size_t tab = 0; tab < database.tabs.size(); ++tab)
        {
            // Tabs of the type that hold no products are passed over, so the default comes from
            // the first one that has any. A type without products gets no default.
            if (database.tabs[tab].type == type && !state.products[tab].empty())
            {
                Unlock(*state.products[tab].front());
                break;
            }
        }
    }

    // The saved selection of each type, or the default product when it names nothing known.
    for (TabType type : ALL_TAB_TYPES)
    {
        // Only tabs of the same type are searched, so an id now filed under another type counts as
        // unknown and the default below is used.
        const std::string& savedId = state.selectionSaves[type]->value;
        const ProductData* found = nullptr;
        for (std::size_t tab = 0; tab < database.tabs.size() && found == nullptr; ++tab)
        {
            if (database.tabs[tab].type != type)
            {
                continue;
            }
            for (const ProductData* product : state.products[tab])
            {
                if (product->uniqueId == savedId)
                {
                    found = product;
                    break;
                }
            }
        }
        if (found == nullptr)
        {
            for (std::size_t tab = 0; tab < database.tabs.size() && found == nullptr; ++tab)
            {
                if (database.tabs[tab].type == type && !state.products[tab].empty())
                {
                    found = state.products[tab].front();
                }
            }
        }
        if (found != nullptr)
        {
            // A restored selection becomes owned even if its own record says locked, which keeps
            // the worn product from being a locked one. Neither this nor the earlier unlocks call
            // Save; they change the records in memory.
            Unlock(*found);
            // Set directly rather than through SelectProduct, so start-up raises no
            // OnProductSelected. Whoever needs the first skin has to ask for it.
            state.selected[type] = found;
        }
    }

    state.selectedTab = database.tabs.empty() ? nullptr : &database.tabs.front();
    // Without a current world, or without a page in it, the ref stays empty and the store still
    // works as a model: purchases and selections go on, only the drawing is skipped.
    state.view.Reset();
    if (engine::World* world = engine::World::Current())
    {
        for (engine::Component* component : world->FindComponents<engine::Component>())
        {
            if (dynamic_cast<StoreView*>(component) != nullptr)
            {
                state.view = engine::Ref<engine::Component>(component);
                break;
            }
        }
    }
    state.initialised = true;
}

bool StoreController::IsInitialised()
{
    return State().initialised;
}

void StoreController::Release()
{
    StoreState& state = State();
    // Read before the state is overwritten, because the fresh StoreState starts again at 0. A
    // video requested at generation 4 then meets 5 and its answer is ignored.
    const unsigned generation = state.generation + 1;
    state = StoreState();
    state.generation = generation;
}

void StoreController::OpenStore()
{
    if (StoreView* view = View())
    {
        // The handler goes in before the page is shown, so its tabs can already report clicks when
        // it appears.
        view->InitTabs([](const TabData& tab) { OnTabClicked(tab); });
        view->ShowStore();
    }
}

void StoreController::OnTabClicked(const TabData& tab)
{
    const int index = TabIndex(tab);
    if (index < 0)
    {
        return;
    }
    // Points at the catalogue's own tab and not at the argument, which may be a copy that does not
    // outlive the call.
    State().selectedTab = &Database().tabs[static_cast<std::size_t>(index)];
    if (StoreView* view = View())
    {
        view->SetSelectedTab(*State().selectedTab);
    }
}

// Null for a product the store does not know, and for any product before Init has filled the map.
// Callers treat that as locked with no videos watched.
StoreItemSave* StoreController::SaveOf(const ProductData& product)
{
    const auto& saves = State().saves;
    const auto it = saves.find(product.uniqueId);
    return it == saves.end() ? nullptr : it->second;
}

// Changes only the record in memory; the purchase paths call SaveController::Save themselves
// afterwards. A product without a record is ignored.
void StoreController::Unlock(const ProductData& product)
{
    if (StoreItemSave* save = SaveOf(product))
    {
        save->isUnlocked = true;
    }
}

void StoreController::RefreshView()
{
    if (StoreView* view = View())
    {
        view->InitStoreUI();
    }
}

bool StoreController::IsUnlocked(const ProductData& product)
{
    const StoreItemSave* save = SaveOf(product);
    return save != nullptr && save->isUnlocked;
}

int StoreController::RewardedVideoWatchedAmount(const ProductData& product)
{
    const StoreItemSave* save = SaveOf(product);
    return save != nullptr ? save->rewardedVideoWatchedAmount : 0;
}

bool StoreController::SelectProduct(const ProductData& product)
{
    StoreState& state = State();
    // Before Init no product has a record, so this test also stops early calls from reaching the
    // selection records below, which Init fills for each tab type.
    if (!IsUnlocked(product) || !state.database)
    {
        return false;
    }
    const TabData& tab = GetTab(product.tabId);
    state.selectionSaves[tab.type]->value = product.uniqueId;
    // The address of the argument is kept, so the product passed in must be one that lives in the
    // catalogue and not a temporary copy.
    state.selected[tab.type] = &product;
    gamekit::SaveController::Save();
    RefreshView();
    // Raised last, so a listener that asks GetSelectedProductData already gets the new product and
    // the choice has been handed to the save store.
    OnProductSelected().Invoke(tab.type, product);
    return true;
}

// The cases are tried in order: unknown, already owned, free, paid with currency, paid with
// videos. For an owned product the result is that of SelectProduct, and `select` is not consulted.
bool StoreController::BuyProduct(const ProductData& product, bool select, bool free)
{
    if (SaveOf(product) == nullptr)
    {
        base::Log::Error("StoreController.BuyProduct: \"" + product.uniqueId + "\" is not a product of the store");
        return false;
    }
    if (IsUnlocked(product))
    {
        return SelectProduct(product);
    }
    // Comes ahead of the price and placeholder tests, so neither of them holds back a free grant.
    if (free)
    {
        Unlock(product);
        gamekit::SaveController::Save();
        if (select)
        {
            SelectProduct(product);
        }
        return true;
    }
    if (product.purchaseType == ProductData::PurchaseType::InGameCurrency)
    {
        const gamekit::CurrencyType currency = WalletCurrency(product.currency);
        // Refusal happens before anything changes: a placeholder or a wallet that cannot cover the
        // cost leaves both the currency and the record as they were.
        if (product.isDummy || !gamekit::CurrenciesController::HasAmount(currency, product.cost))
        {
            return false;
        }
        gamekit::CurrenciesController::Subtract(currency, product.cost);
        Unlock(product);
        // Saving after both the payment and the unlock means the record is written as owned.
        // SelectProduct saves once more for the selection.
        gamekit::SaveController::Save();
        if (select)
        {
            SelectProduct(product);
        }
        return true;
    }
    if (product.isDummy)
    {
        return false;
    }
    const unsigned generation = State().generation;
    // The callback may run long after this call, so it takes the id by value instead of a
    // reference to the product and looks the product up again in the current catalogue.
    const std::string uniqueId = product.uniqueId;
    gamekit::AdsManager::ShowRewardBasedVideo([generation, uniqueId, select](bool watched) {
        StoreState& now = State();
        if (!watched || now.generation != generation || !now.database)
        {
            return;
        }
        const ProductData* bought = now.database->FindProduct(uniqueId);
        StoreItemSave* save = bought != nullptr ? SaveOf(*bought) : nullptr;
        if (save == nullptr)
        {
            return;
        }
        save->rewardedVideoWatchedAmount += 1;
        // For a cost of 3, the first two videos bring the count to 1 and 2 and change nothing
        // else; the third gives 3 >= 3 and unlocks. If the product became owned in the meantime,
        // the video is still counted but the player's selection is left alone.
        if (save->rewardedVideoWatchedAmount >= bought->cost && !save->isUnlocked)
        {
            save->isUnlocked = true;
            if (select)
            {
                SelectProduct(*bought);
            }
        }
        // Runs for each counted video, so partial progress is kept and the page can show the new
        // count.
        gamekit::SaveController::Save();
        RefreshView();
    }, true);
    // Stays false even for the video that completes the price. The outcome shows later through
    // IsUnlocked, or through OnProductSelected when `select` was set.
    return false;
}

// A catalogue must have been set. TabsCount and CoinsForAdsAmount are the calls that answer 0
// without one.
const StoreDatabase& StoreController::Database()
{
    assert(State().database && "the store has no catalogue");
    return *State().database;
}

const TabData& StoreController::GetTab(int tabId)
{
    const StoreDatabase& database = Database();
    assert(tabId >= 0 && static_cast<std::size_t>(tabId) < database.tabs.size());
    return database.tabs[static_cast<std::size_t>(tabId)];
}

int StoreController::TabsCount()
{
    return State().database ? static_cast<int>(State().database->tabs.size()) : 0;
}

const std::vector<const ProductData*>& StoreController::GetProducts(const TabData& tab)
{
    const int index = State().database ? TabIndex(tab) : -1;
    const auto& products = State().products;
    // The second test covers a catalogue that was set while Init has not run yet: the tab is found
    // but no list exists for it.
    if (index < 0 || static_cast<std::size_t>(index) >= products.size())
    {
        return NoProducts();
    }
    return products[static_cast<std::size_t>(index)];
}

// The page shows one product at a time, so the number of pages equals the number of products.
int StoreController::PagesCount(const TabData& tab)
{
    return static_cast<int>(GetProducts(tab).size());
}

int StoreController::CoinsForAdsAmount()
{
    return State().database ? State().database->coinsForAdsAmount : 0;
}

const TabData* StoreController::SelectedTabData()
{
    return State().selectedTab;
}

const ProductData* StoreController::GetSelectedProductData(TabType type)
{
    const auto& selected = State().selected;
    const auto it = selected.find(type);
    return it == selected.end() ? nullptr : it->second;
}

const ProductData* StoreController::GetSelectedProductData(const TabData& tab)
{
    return GetSelectedProductData(tab.type);
}

const ProductData* StoreController::GetSelectedProductData(int tabIndex)
{
    // TabsCount is 0 without a catalogue, so every index is turned away here before GetTab can
    // assert.
    if (tabIndex < 0 || tabIndex >= TabsCount())
    {
        return nullptr;
    }
    return GetSelectedProductData(GetTab(tabIndex).type);
}

const SkinTemplate* StoreController::GetSelectedSkinObject(TabType type)
{
    const ProductData* product = GetSelectedProductData(type);
    // Null either when nothing is selected or when the selected product has no skin. Otherwise the
    // pointer leads into the catalogue's product and lasts as long as it does.
    return product != nullptr && product->skinObject ? &*product->skinObject : nullptr;
}

const SkinTemplate* StoreController::GetSelectedSkinObject(const TabData& tab)
{
    return GetSelectedSkinObject(tab.type);
}

const SkinTemplate* StoreController::GetSelectedSkinObject(int tabIndex)
{
    const ProductData* product = GetSelectedProductData(tabIndex);
    return product != nullptr && product->skinObject ? &*product->skinObject : nullptr;
}

// Shuffles the tabs, then the products of one tab at a time, and returns the first that qualifies.
// The draw is therefore by tab first: with one locked product in tab A and nine in tab B, the one
// in A comes up about half the time, not one time in ten.
const ProductData* StoreController::GetRandomLockedProduct()
{
    const StoreState& state = State();
    std::vector<std::size_t> tabs(state.products.size());
    for (std::size_t i = 0; i < tabs.size(); ++i)
    {
        tabs[i] = i;
    }
    engine::Random& random = engine::Random::Global();
    // Fisher–Yates with the engine's generator, so a seeded run picks the same products.
    const auto shuffle = [&random](auto& list) {
        for (std::size_t i = list.size(); i > 1; --i)
        {
            // The upper bound must be excluded, since j may reach i - 1 at most. For three entries
            // i runs 3 then 2, drawing from 0 to 2 and then from 0 to 1.
            const std::size_t j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i)));
            std::swap(list[i - 1], list[j]);
        }
    };
    shuffle(tabs);
    for (std::size_t tab : tabs)
    {
        // Works on a copy, because the stored list has to keep database order for the page.
        std::vector<const ProductData*> products = state.products[tab];
        shuffle(products);
        for (const ProductData* product : products)
        {
            if (!product->isDummy && !IsUnlocked(*product))
            {
                return product;
            }
        }
    }
    return nullptr;
}

// Owned products and placeholders can come up too, unlike in GetRandomLockedProduct. Before Init
// there are no lists, so the result is null.
const ProductData* StoreController::GetRandomProduct(int tabIndex)
{
    const StoreState& state = State();
    if (tabIndex < 0 || static_cast<std::size_t>(tabIndex) >= state.products.size() ||
        state.products[static_cast<std::size_t>(tabIndex)].empty())
    {
        return nullptr;
    }
    const auto& products = state.products[static_cast<std::size_t>(tabIndex)];
    return products[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(products.size())))];
}

namespace
{
// Kept outside StoreState, so Release does not drop the listeners; only Shutdown lets go of them.
engine::ServiceSlot<engine::Event<TabType, const ProductData&>> onProductSelectedSlot;
} // namespace

engine::Event<TabType, const ProductData&>& StoreController::OnProductSelected() { return onProductSelectedSlot.Get(); }

void StoreController::Shutdown()
{
    instance = nullptr;
    stateSlot.Shutdown();
    noProductsSlot.Shutdown();
    onProductSelectedSlot.Shutdown();
}

} // namespace game
